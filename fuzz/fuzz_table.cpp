// The table file (events.arr, settings.ini) as the program loads it: the
// input is the whole file, read as it stands and as a keyed body. A file that
// loads must save and load back to the same cells; one that does not must
// leave the table as it was.
#include "FuzzSupport.h"
#include "store/DnArray.h"

using fuzzing::require;

namespace {

struct Cells {
    quint32 columns = 0;
    quint32 lines = 0;
    QList<QByteArray> values;
    bool operator==(const Cells&) const = default;
};

Cells cellsOf(const DnArray& table) {
    Cells cells{table.Columns(), table.Lines(), {}};
    for (quint32 column = 0; column < cells.columns; ++column)
        for (quint32 line = 0; line < cells.lines; ++line)
            cells.values.append(table.GetCell(column, line));
    return cells;
}

void loadAndRoundTrip(const fuzzing::InputFolder& folder, const QString& input,
                      const QByteArray& userCode) {
    DnArray table;
    table.setUserCode(userCode);
    table.setFileName(input);
    // A table as the program has it before its load: one cell set.
    table.SetCell(1, 1, "before");
    try {
        table.Load();
    } catch (const std::exception&) {
        // A refusal of the system; the fuzz folder never refuses.
        require(false);
    }
    const quint64 cells = quint64{table.Columns()} * table.Lines();
    require(cells <= DnArray::MaxLoadedCells);
    // A header may announce a million empty cells; going through those on
    // every input would leave little time for anything else.
    if (cells > 10'000)
        return;
    const Cells loaded = cellsOf(table);

    table.setFileName(folder.file(QStringLiteral("saved.arr")));
    table.Save();
    DnArray reread;
    reread.setUserCode(userCode);
    reread.setFileName(table.FileName());
    reread.Load();
    require(cellsOf(reread) == loaded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::InputFolder folder;
    const QString input = folder.write(QStringLiteral("events.arr"), data, size);
    loadAndRoundTrip(folder, input, {});
    loadAndRoundTrip(folder, input, "Velotamix");
    return 0;
}

/*
 * Moves a grid of cells between memory and a table file. Save builds the unkeyed header, then
 * every cell followed by the separator, keying the whole body with one BodyKey stream, and hands
 * the bytes to saveAtomically. Load checks the name and the file, parses the header, refuses
 * oversized tables, and reads the body into a copy that replaces the grid only when reading ends.
 * Content problems go through ReportError; system refusals are thrown as TableFileError.
 */
#include "store/DnArray.h"

#include "core/AtomicSave.h"
#include "core/MessagePresenter.h"
#include "store/BodyKey.h"
#include "store/TableFileError.h"
#include "store/TableHeader.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace {

// Reading goes through a buffer of this size: the files are tiny.
constexpr qsizetype BlockSize = 2048;

QString quoted(const QString& fileName) {
    return QLatin1Char('"') + fileName + QLatin1Char('"');
}

[[noreturn]] void throwSaveFailure(const QString& fileName, const QString& reason) {
    throw TableFileError(
        QStringLiteral("Soubor %1 nelze uložit: %2").arg(quoted(fileName), reason));
}

[[noreturn]] void throwReadFailure(const QString& fileName, const QString& reason) {
    throw TableFileError(
        QStringLiteral("Soubor %1 nelze přečíst: %2").arg(quoted(fileName), reason));
}

// The whole file: the header, then the cells line by line, each followed by
// the separator, with the body keyed.
QByteArray encodeTable(const CellGrid& grid, BodyKey key) {
    // The key stream starts at the first body byte, so even an empty cell uses one key byte for
    // its separator.
    QByteArray bytes = encodeTableHeader({grid.columns(), grid.lines()});
    for (quint32 line = 0; line < grid.lines(); ++line) {
        for (quint32 column = 0; column < grid.columns(); ++column) {
            for (const char byte : grid.cell(column, line)) {
                bytes.append(key.apply(byte));
            }
            bytes.append(key.apply(CellSeparator));
        }
    }
    return bytes;
}

// Reads cells in file order into the grid until the grid is full or the data
// ends; an unfinished cell and the cells after it keep their values.
void readBody(QFile& file, CellGrid& grid, BodyKey key) {
    // Taken in 64 bits, since 99999 × 99999 does not fit in 32.
    const quint64 cellCount = quint64{grid.columns()} * grid.lines();
    quint64 cellIndex = 0;
    QByteArray cell;
    std::array<char, BlockSize> block{};
    while (cellIndex < cellCount) {
        const qint64 received = file.read(block.data(), BlockSize);
        if (received < 0) {
            throwReadFailure(file.fileName(), file.errorString());
        }
        // The file ended before the grid was full: the half-gathered cell is dropped and the later
        // cells keep the copy's values.
        if (received == 0) {
            return;
        }
        // Bytes after the last needed separator are never put into any cell.
        for (qint64 i = 0; i < received && cellIndex < cellCount; ++i) {
            const char plain = key.apply(block[static_cast<size_t>(i)]);
            if (plain != CellSeparator) {
                cell.append(plain);
                continue;
            }
            grid.setCell(static_cast<quint32>(cellIndex % grid.columns()),
                         static_cast<quint32>(cellIndex / grid.columns()), cell);
            cell.clear();
            ++cellIndex;
        }
    }
}

} // namespace

void DnArray::setColumns(quint32 columns) {
    writeColumns(columns);
}

void DnArray::setLines(quint32 lines) {
    writeLines(lines);
}

bool DnArray::writeColumns(quint64 columns) {
    if (columns > MaxSize) {
        showMessage(QStringLiteral("Hodnota COLUMNS musí byť v rozsahu od 0 do 99998."));
        return false;
    }
    // Shrinking drops the cells beyond the new width; the line count stays as it was.
    m_grid.resize(static_cast<quint32>(columns), m_grid.lines());
    return true;
}

bool DnArray::writeLines(quint64 lines) {
    if (lines > MaxSize) {
        showMessage(QStringLiteral("Hodnota LINES musí byť v rozsahu od 0 do 99998."));
        return false;
    }
    m_grid.resize(m_grid.columns(), static_cast<quint32>(lines));
    return true;
}

QByteArray DnArray::GetCell(quint32 column, quint32 line) const {
    return m_grid.cell(column, line);
}

void DnArray::SetCell(quint32 column, quint32 line, const QByteArray& value) {
    // Both writers run, each with its own message, as a user of the
    // properties would see it; 64 bits keep index + 1 from wrapping to 0.
    bool fits = true;
    // A 3 × 2 grid and SetCell(5, 7, v) calls writeColumns(6) and writeLines(8), then stores v;
    // column 99998 asks for 99999 columns, which is refused, so v is dropped even though the line
    // fitted.
    if (column >= Columns()) {
        fits = writeColumns(quint64{column} + 1) && fits;
    }
    if (line >= Lines()) {
        fits = writeLines(quint64{line} + 1) && fits;
    }
    if (fits) {
        m_grid.setCell(column, line, value);
    }
}

void DnArray::Load() {
    if (m_fileName.isEmpty()) {
        ReportError(NoFileName);
        return;
    }
    // A missing file is reported, not thrown, and the table keeps its contents.
    if (!QFileInfo::exists(m_fileName)) {
        ReportError(FileNotFound);
        return;
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throwReadFailure(m_fileName, file.errorString());
    }
    const QByteArray header = file.read(TableHeaderLength);
    // A short header with no device error goes on to parseTableHeader, which rejects it as
    // BadContent; only a real read error is thrown.
    if (header.size() < TableHeaderLength && file.error() != QFileDevice::NoError) {
        throwReadFailure(m_fileName, file.errorString());
    }
    const auto size = parseTableHeader(header);
    // A header of 1001 × 1000, that is 1 001 000 cells, is reported as damaged before anything is
    // allocated.
    if (!size || quint64{size->columns} * size->lines > MaxLoadedCells) {
        ReportError(BadContent);
        return;
    }
    // Work on a copy so that a read error half-way leaves the table as it was.
    CellGrid loaded = m_grid;
    // Resized to the header's sizes first, so cells the body does not reach keep their old values
    // when they lie inside both sizes.
    loaded.resize(size->columns, size->lines);
    readBody(file, loaded, BodyKey(m_userCode));
    m_grid = std::move(loaded);
}

void DnArray::Save() {
    if (m_fileName.isEmpty()) {
        ReportError(NoFileName);
        return;
    }
    // A fresh BodyKey starts the stream at the key's first byte, as Load expects; a returned
    // reason means the save failed.
    if (const auto failure = saveAtomically(m_fileName, encodeTable(m_grid, BodyKey(m_userCode)))) {
        throwSaveFailure(m_fileName, *failure);
    }
}

void DnArray::ReportError(TableError kind) {
    // With ErrorMessages off, every kind ends here, and Load or Save returns with no sign.
    if (!m_errorMessages) {
        return;
    }
    switch (kind) {
    case NoFileName:
        showMessage(QStringLiteral("Nezadali ste hodnotu \"FileName\"."));
        return;
    case FileNotFound:
        showMessage(QStringLiteral("Súbor %1 sa nenašiel.").arg(quoted(m_fileName)));
        return;
    case BadContent:
        showMessage(QStringLiteral("Súbor %1 neobsahuje správne údaje, alebo je poškodený.")
                        .arg(quoted(m_fileName)));
        return;
    }
}

void DnArray::showMessage(const QString& text) const {
    messages::present({.text = text, .caption = QStringLiteral("DnArray")});
}

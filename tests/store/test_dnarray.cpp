/*
 * Checks DnArray, a table of byte-string cells addressed by column and line, through its sizes,
 * cell access, and Save and Load against files in a fresh temporary folder per test. The expected
 * file is a 16-byte header (five magic bytes, five-digit column and line counts, a 0x1E separator)
 * followed by every cell line by line, each ended by 0x1E, with the body optionally XOR-keyed. The
 * helpers fill and cellsOf move cells between a Grid and a table. A Recorder held for the whole
 * object collects every message the table presents, so each test can compare messages, cells and
 * folder contents afterwards.
 */
#include "FileSizeLimit.h"
#include "core/MessagePresenter.h"
#include "store/DnArray.h"
#include "store/TableFileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

// Cells line by line: rows[line][column].
using Grid = QList<QByteArrayList>;
using TableAction = std::function<void(DnArray&)>;
// Registers the std::function type with Qt's meta-type system, which QTest::addColumn and QFETCH
// need for the action columns.
Q_DECLARE_METATYPE(TableAction)

namespace {

// The byte 0x1E: it ends the header and follows every cell in the body, the last one included.
const QByteArray Sep("\x1E");

// The counts are passed as text so rows can supply bad digits, signs or short headers. Five
// characters each keep the offsets fixed: magic at 0 to 4, columns at 5 to 9, lines at 10 to 14,
// Sep at byte 15.
QByteArray header(const char* columns, const char* lines) {
    return QByteArray("TMWDA") + columns + lines + Sep;
}

// Each cell followed by its separator, as the body holds them.
QByteArray body(const QByteArrayList& cells) {
    QByteArray bytes;
    for (const QByteArray& cell : cells) {
        bytes += cell + Sep;
    }
    return bytes;
}

// Lines rows of columns empty cells each; emptyGrid(12, 9) holds 108 cells.
Grid emptyGrid(int columns, int lines) {
    return Grid(lines, QByteArrayList(columns));
}

// SetCell takes the column first, then the line. The column count comes from the first row, so the
// grid is expected to be rectangular; an empty grid gives a 0 × 0 table.
void fill(DnArray& table, const Grid& rows) {
    table.setLines(static_cast<quint32>(rows.size()));
    table.setColumns(rows.isEmpty() ? 0 : static_cast<quint32>(rows.first().size()));
    for (qsizetype line = 0; line < rows.size(); ++line) {
        for (qsizetype column = 0; column < rows[line].size(); ++column) {
            table.SetCell(static_cast<quint32>(column), static_cast<quint32>(line),
                          rows[line][column]);
        }
    }
}

// Reads the table back through GetCell in the same rows[line][column] shape, so the result
// compares directly with the grid given to fill.
Grid cellsOf(const DnArray& table) {
    Grid rows;
    for (quint32 line = 0; line < table.Lines(); ++line) {
        QByteArrayList row;
        for (quint32 column = 0; column < table.Columns(); ++column) {
            row.append(table.GetCell(column, line));
        }
        rows.append(row);
    }
    return rows;
}

// A missing or unreadable file gives an empty array, which then differs from any expected content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestDnArray : public QObject {
    Q_OBJECT

private:
    // Held in an optional so init can emplace a new folder before each test; emplace destroys the
    // previous QTemporaryDir, and with it its files, first.
    std::optional<QTemporaryDir> m_dir;
    QStringList m_messages;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The table's messages are recorded; every message must carry the caption.
    struct Recorder final : messages::Presenter {
        explicit Recorder(QStringList& into) : texts(into) {}
        void present(const messages::Message& message) override {
            // On a mismatch QCOMPARE records a failure and returns before the text is appended, so
            // a wrong caption or icon also shows up as a missing message.
            QCOMPARE(message.caption, QStringLiteral("DnArray"));
            QCOMPARE(message.icon, messages::Icon::Error);
            texts.append(message.text);
        }
        QStringList& texts;
    };
    // Members are built in declaration order: m_messages exists before recorder binds to it, and
    // recorder exists before recording is given it; they are destroyed in reverse.
    Recorder recorder{m_messages};
    messages::ScopedPresenter recording{recorder};

    DnArray makeTable() { return DnArray(); }

private Q_SLOTS:
    // Runs before every test function, so file names can repeat across tests and rows and no
    // message carries over.
    void init() {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_messages.clear();
    }

    // Each row pairs a grid with the exact bytes Save must write. The 12 × 9 empty table is 16
    // header bytes plus 108 separators, one per empty cell; the last row keeps bytes above 0x7F in
    // a cell to show they are written as given, with no code-page conversion.
    void savedBytes_data() {
        QTest::addColumn<Grid>("rows");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("no cells") << Grid{} << header("00000", "00000");
        QTest::newRow("settings table")
            << Grid{{"", ""}, {"", "-1"}} << header("00002", "00002") + body({"", "", "", "-1"});
        QTest::newRow("empty reminder table")
            << emptyGrid(12, 9) << header("00012", "00009") + QByteArray(108, '\x1E');
        QTest::newRow("Czech bytes unconverted")
            << Grid{{"P\xF8\xEDli\x9A \xBEluou\xE8k\xFD"}}
            << header("00001", "00001") + body({"P\xF8\xEDli\x9A \xBEluou\xE8k\xFD"});
    }

    // Saves byte for byte, and a fresh table of another size loads it back.
    void savedBytes() {
        QFETCH(Grid, rows);
        QFETCH(QByteArray, expected);
        DnArray table = makeTable();
        fill(table, rows);
        table.setFileName(path("table.arr"));

        table.Save();
        QCOMPARE(readFile(path("table.arr")), expected);

        // Loading into a 3 × 5 table shows that Load takes its sizes from the header, not from the
        // table it loads into.
        DnArray reloaded = makeTable();
        fill(reloaded, emptyGrid(3, 5));
        reloaded.setFileName(path("table.arr"));
        reloaded.Load();
        QCOMPARE(reloaded.Columns(), table.Columns());
        QCOMPARE(reloaded.Lines(), table.Lines());
        QCOMPARE(cellsOf(reloaded), rows);
        QCOMPARE(m_messages, QStringList());
    }

    // The reset reminder table, built the way the reminders fill it: through
    // SetCell on lines 1..8 and columns 1..11, the table growing as it goes.
    void resetReminderTable() {
        const QByteArrayList resetRow = {"0", "01.01.2010", "00:00", "0", "", "0",
                                         "",  "",           "",      "0", "0"};
        DnArray table = makeTable();
        table.setFileName(path("events.arr"));
        for (quint32 slot = 1; slot <= 8; ++slot) {
            for (quint32 column = 1; column <= 11; ++column) {
                table.SetCell(column, slot, resetRow[column - 1]);
            }
        }
        // SetCell(11, 8, ...) is the last write, so the table must have grown to 12 columns and 9
        // lines.
        QCOMPARE(table.Columns(), 12u);
        QCOMPARE(table.Lines(), 9u);

        table.Save();
        QByteArray expected = header("00012", "00009") + QByteArray(12, '\x1E');
        for (int slot = 1; slot <= 8; ++slot) {
            expected += Sep + body(resetRow);
        }
        const QByteArray saved = readFile(path("events.arr"));
        QCOMPARE(saved.size(), 284);
        QCOMPARE(saved, expected);
    }

    void setCellGrowsAndKeepsCells() {
        DnArray table = makeTable();
        Grid rows = emptyGrid(11, 8);
        for (int line = 0; line < 8; ++line) {
            for (int column = 0; column < 11; ++column) {
                rows[line][column] = QByteArray::number(column) + ',' + QByteArray::number(line);
            }
        }
        fill(table, rows);

        // One cell past both edges grows each size by one; the cells already present must keep
        // their places.
        table.SetCell(11, 8, "new");

        QCOMPARE(table.Columns(), 12u);
        QCOMPARE(table.Lines(), 9u);
        Grid expected = rows;
        for (QByteArrayList& row : expected) {
            row.append(QByteArray());
        }
        expected.append(QByteArrayList(12));
        expected[8][11] = "new";
        QCOMPARE(cellsOf(table), expected);
        QCOMPARE(m_messages, QStringList());
    }

    void resizeKeepsOverlappingCells() {
        DnArray table = makeTable();
        fill(table, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});

        // Shrinking to two columns drops column 2; growing to four lines adds an empty line.
        table.setColumns(2);
        table.setLines(4);
        QCOMPARE(cellsOf(table), (Grid{{"a", "b"}, {"d", "e"}, {"g", "h"}, {"", ""}}));
        // A read past the edge is the caller's mistake; it gives an empty cell.
        QCOMPARE(table.GetCell(2, 0), QByteArray());

        // Widening again gives empty cells in column 2: the dropped c, f and i do not come back.
        table.setColumns(3);
        QCOMPARE(cellsOf(table),
                 (Grid{{"a", "b", ""}, {"d", "e", ""}, {"g", "h", ""}, {"", "", ""}}));
    }

    void sizeWritersRefuseAboveLimit_data() {
        QTest::addColumn<TableAction>("action");
        QTest::addColumn<QString>("message");

        // The column and line messages differ only in the name; both give the range 0 to 99998.
        const QString columnsMessage =
            QStringLiteral("Hodnota COLUMNS musí byť v rozsahu od 0 do 99998.");
        const QString linesMessage =
            QStringLiteral("Hodnota LINES musí byť v rozsahu od 0 do 99998.");
        QTest::newRow("Columns 99999")
            << TableAction([](DnArray& t) { t.setColumns(99999); }) << columnsMessage;
        QTest::newRow("Lines 99999")
            << TableAction([](DnArray& t) { t.setLines(99999); }) << linesMessage;
        // A cell in column 99998 needs 99999 columns, one above the range, so it is refused like
        // setColumns(99999).
        QTest::newRow("cell in column 99998")
            << TableAction([](DnArray& t) { t.SetCell(99998, 0, "x"); }) << columnsMessage;
        QTest::newRow("cell in line 99998")
            << TableAction([](DnArray& t) { t.SetCell(0, 99998, "x"); }) << linesMessage;
        // 0xFFFFFFFF + 1 is 0 in quint32, so this row checks that the largest index is still
        // refused with the columns message.
        QTest::newRow("cell in the last column index")
            << TableAction([](DnArray& t) { t.SetCell(0xFFFFFFFFu, 1, "x"); }) << columnsMessage;
    }

    // Shown even with ErrorMessages off; the table stays as it was.
    void sizeWritersRefuseAboveLimit() {
        QFETCH(TableAction, action);
        QFETCH(QString, message);
        DnArray table = makeTable();
        // ErrorMessages is off, yet exactly one message is expected: the limit refusal is
        // presented regardless of that setting.
        table.setErrorMessages(false);
        const Grid rows{{"a", "b"}, {"c", "d"}};
        fill(table, rows);

        action(table);

        QCOMPARE(m_messages, QStringList{message});
        QCOMPARE(table.Columns(), 2u);
        QCOMPARE(table.Lines(), 2u);
        QCOMPARE(cellsOf(table), rows);
    }

    // The largest sizes the writers accept must not allocate every cell.
    void largestSizesStayCheap() {
        DnArray table = makeTable();
        table.setColumns(DnArray::MaxSize);
        table.setLines(DnArray::MaxSize);
        // A cell at 99997 needs 99998 columns and lines, about 10^10 cells if every one were
        // stored; the test only stays quick if unwritten cells cost nothing.
        table.SetCell(99997, 99997, "far");
        table.SetCell(1, 1, "near");

        QCOMPARE(table.GetCell(99997, 99997), QByteArray("far"));
        // A cell never written reads as empty.
        QCOMPARE(table.GetCell(50000, 50000), QByteArray());
        QCOMPARE(m_messages, QStringList());

        table.setColumns(2);
        table.setLines(2);
        QCOMPARE(cellsOf(table), (Grid{{"", ""}, {"", "near"}}));
    }

    void load_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Grid>("expected");
        QTest::addColumn<bool>("damaged");

        // The loader starts from 2 columns and 3 lines, each cell named o<column><line>; damaged
        // rows expect it unchanged.
        const Grid before{{"o00", "o10"}, {"o01", "o11"}, {"o02", "o12"}};
        const QByteArray sixCells = body({"a", "b", "c", "d", "e", "f"});
        const Grid sixLoaded{{"a", "b"}, {"c", "d"}, {"e", "f"}};

        QTest::newRow("whole body") << header("00002", "00003") + sixCells << sixLoaded << false;
        QTest::newRow("stops in the fifth cell")
            << header("00002", "00003") + body({"a", "b", "c", "d"}) + "e"
            << Grid{{"a", "b"}, {"c", "d"}, {"o02", "o12"}} << false;
        QTest::newRow("stops before a cell starts")
            << header("00002", "00003") + body({"a", "b"})
            << Grid{{"a", "b"}, {"o01", "o11"}, {"o02", "o12"}} << false;
        QTest::newRow("header only, other size")
            << header("00003", "00002") << Grid{{"o00", "o10", ""}, {"o01", "o11", ""}} << false;
        QTest::newRow("bytes after the last cell")
            << header("00001", "00001") + body({"x", "more"}) << Grid{{"x"}} << false;
        // Byte 15 is not checked; the body is read from byte 16 either way.
        QTest::newRow("byte 15 not a separator")
            << QByteArray("TMWDA0000200003X") + sixCells << sixLoaded << false;
        QTest::newRow("empty cells")
            << header("00002", "00001") + body({"", ""}) << Grid{{"", ""}} << false;

        // 99999 columns is above what setColumns accepts, but loading takes it since 99999 × 1
        // cells is small; only cell 0 is replaced, o10 stays and the rest are empty.
        Grid wide{QByteArrayList(99999)};
        wide[0][0] = "w";
        wide[0][1] = "o10";
        QTest::newRow("sizes beyond the writers' limit")
            << header("99999", "00001") + body({"w"}) << wide << false;
        // 1000 × 1000 = 1,000,000 cells loads, while 1000 × 1001 = 1,001,000 below is refused as
        // damaged; with no body every overlapping cell keeps its earlier value.
        Grid capped = emptyGrid(1000, 1000);
        capped[0] = QByteArrayList{"o00", "o10"} + QByteArrayList(998);
        capped[1] = QByteArrayList{"o01", "o11"} + QByteArrayList(998);
        capped[2] = QByteArrayList{"o02", "o12"} + QByteArrayList(998);
        QTest::newRow("exactly the cell cap") << header("01000", "01000") << capped << false;

        // Every row from here is refused: the table keeps before and one damaged-file message is
        // expected.
        QTest::newRow("empty file") << QByteArray() << before << true;
        // Fifteen bytes lack the separator at byte 15, so a loadable file is at least 16 bytes
        // long.
        QTest::newRow("15 bytes") << header("00002", "00003").left(15) << before << true;
        QTest::newRow("other magic")
            << QByteArray("TMWDB0000200003") + Sep + sixCells << before << true;
        QTest::newRow("columns not a number")
            << header("00x02", "00003") + sixCells << before << true;
        QTest::newRow("lines not a number")
            << header("00002", "0000z") + sixCells << before << true;
        // A sign in the count field is refused even though the five characters fill it.
        QTest::newRow("negative lines") << header("00002", "-0003") + sixCells << before << true;
        QTest::newRow("one line over the cell cap") << header("01000", "01001") << before << true;
        QTest::newRow("largest header") << header("99999", "99999") << before << true;
    }

    // Loads into a 2 × 3 table that already holds cells.
    void load() {
        QFETCH(QByteArray, file);
        QFETCH(Grid, expected);
        QFETCH(bool, damaged);
        QVERIFY(writeFile(path("table.arr"), file));
        DnArray table = makeTable();
        fill(table, {{"o00", "o10"}, {"o01", "o11"}, {"o02", "o12"}});
        table.setFileName(path("table.arr"));
        // With ErrorMessages on, a damaged file must produce its message here.
        table.setErrorMessages(true);

        table.Load();

        QCOMPARE(table.Lines(), static_cast<quint32>(expected.size()));
        QCOMPARE(table.Columns(), static_cast<quint32>(expected.first().size()));
        QCOMPARE(cellsOf(table), expected);
        // The damaged-file message carries the full path of the file.
        const QString damagedMessage =
            QStringLiteral("Súbor \"") + path("table.arr") +
            QStringLiteral("\" neobsahuje správne údaje, alebo je poškodený.");
        QCOMPARE(m_messages, damaged ? QStringList{damagedMessage} : QStringList());
    }

    void failureMessages_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<TableAction>("action");
        QTest::addColumn<QString>("message");

        const TableAction load = [](DnArray& t) { t.Load(); };
        QTest::newRow("save without file name")
            << QString() << TableAction([](DnArray& t) { t.Save(); })
            << QStringLiteral("Nezadali ste hodnotu \"FileName\".");
        QTest::newRow("load without file name")
            << QString() << load << QStringLiteral("Nezadali ste hodnotu \"FileName\".");
        QTest::newRow("missing file")
            << QStringLiteral("missing.arr") << load << QStringLiteral("Súbor \"%1\" sa nenašiel.");
        // damaged.arr, written below with only the five magic bytes, is too short to hold a
        // header.
        QTest::newRow("damaged file")
            << QStringLiteral("damaged.arr") << load
            << QStringLiteral("Súbor \"%1\" neobsahuje správne údaje, alebo je poškodený.");
    }

    // The message comes with ErrorMessages on only; either way the table and
    // the folder stay as they were.
    void failureMessages() {
        QFETCH(QString, fileName);
        QFETCH(TableAction, action);
        QFETCH(QString, message);
        QVERIFY(writeFile(path("damaged.arr"), "TMWDA"));
        const QString fullName = fileName.isEmpty() ? QString() : path(fileName);
        // Listing the folder first lets each pass check that neither Save nor Load left a file
        // behind, including a save without a name.
        const QStringList folderBefore = QDir(m_dir->path()).entryList(QDir::Files);
        const Grid rows{{"a", "b"}, {"c", "d"}};

        // Each case runs on a fresh table twice: with messages off nothing is presented, with them
        // on exactly one.
        for (const bool errorMessages : {false, true}) {
            m_messages.clear();
            DnArray table = makeTable();
            fill(table, rows);
            table.setFileName(fullName);
            table.setErrorMessages(errorMessages);

            action(table);

            // Messages with %1 get the full path substituted.
            const QStringList expected{message.contains("%1") ? message.arg(fullName) : message};
            QCOMPARE(m_messages, errorMessages ? expected : QStringList());
            QCOMPARE(cellsOf(table), rows);
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), folderBefore);
        }
    }

    // Keys the body only, as one stream across cells and separators. "U" keyed
    // with "K" is stored as 0x1E, so the loader must test the unkeyed byte.
    void keyedBody() {
        const QByteArray key("K\x01z");
        const Grid rows{{"U", "hello"}, {"", "-1"}};
        DnArray plain = makeTable();
        fill(plain, rows);
        plain.setFileName(path("plain.arr"));
        plain.Save();
        DnArray keyed = makeTable();
        fill(keyed, rows);
        keyed.setFileName(path("keyed.arr"));
        keyed.setUserCode(key);
        keyed.Save();

        const QByteArray plainBytes = readFile(path("plain.arr"));
        const QByteArray keyedBytes = readFile(path("keyed.arr"));
        // The 16 header bytes are identical with and without the key.
        QCOMPARE(keyedBytes.left(16), plainBytes.left(16));
        // The plain body XORed with the key repeating from byte 16: byte 16 takes key[0], the
        // separator at byte 17 key[1], byte 18 key[2], byte 19 key[0] again.
        QByteArray expectedBody = plainBytes.mid(16);
        for (qsizetype i = 0; i < expectedBody.size(); ++i) {
            expectedBody[i] = static_cast<char>(expectedBody[i] ^ key[i % key.size()]);
        }
        QCOMPARE(keyedBytes.at(16), '\x1E');
        QCOMPARE(keyedBytes.mid(16), expectedBody);

        DnArray reloaded = makeTable();
        reloaded.setFileName(path("keyed.arr"));
        reloaded.setUserCode(key);
        // Loading with the same key undoes the XOR before the body is split into cells.
        reloaded.Load();
        QCOMPARE(cellsOf(reloaded), rows);

        // A second load starts the key over again.
        reloaded.Load();
        QCOMPARE(cellsOf(reloaded), rows);
    }

    void separatorInsideCellSplitsOnReload() {
        DnArray table = makeTable();
        // The cell holds a separator, and Save writes it as it is.
        fill(table, {{"a" + Sep + "b", "c", "d"}});
        table.setFileName(path("table.arr"));
        table.Save();

        // The body now has four separators for three columns, so reloading reads a, b and c, and
        // the extra d is ignored as bytes after the last cell.
        table.Load();

        QCOMPARE(cellsOf(table), (Grid{{"a", "b", "c"}}));
    }

    // A save that the system stops half-way must leave the previous file
    // exactly as it was, with no temporary file beside it, and tell the caller.
    void interruptedSaveKeepsPreviousFile() {
        DnArray table = makeTable();
        fill(table, {{"", ""}, {"", "-1"}});
        table.setFileName(path("settings.ini"));
        table.Save();
        const QByteArray previous = readFile(path("settings.ini"));
        // 256 KiB in cell (1, 1), four times the 64 KiB limit set below.
        table.SetCell(1, 1, QByteArray(256 * 1024, 'x'));

        QString error;
        {
            // Scoped to this block, so the save after it runs without the limit.
            const FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.active());
            try {
                table.Save();
            } catch (const TableFileError& e) {
                error = e.text();
            }
        }

        QVERIFY2(error.contains(path("settings.ini")), qPrintable(error));
        QCOMPARE(readFile(path("settings.ini")), previous);
        // Hidden files are listed too, so a leftover temporary file of any name would show.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"settings.ini"});

        // Without the limit the same save goes through.
        table.Save();
        // 16 header bytes, three separators for the empty cells before (1, 1), the 262,144-byte
        // cell and its separator: 262,164 bytes.
        QCOMPARE(readFile(path("settings.ini")).size(), 16 + 3 + 256 * 1024 + 1);
    }

    void systemRefusalsReachTheCaller_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<TableAction>("action");

        QTest::newRow("save into a missing folder") << QStringLiteral("no-such-folder/table.arr")
                                                    << TableAction([](DnArray& t) { t.Save(); });
        QTest::newRow("load a folder")
            << QStringLiteral("folder.arr") << TableAction([](DnArray& t) { t.Load(); });
    }

    void systemRefusalsReachTheCaller() {
        QFETCH(QString, fileName);
        QFETCH(TableAction, action);
        // folder.arr is created every run: the load row opens this folder as a file, while the
        // save row writes into a folder that does not exist.
        QVERIFY(QDir(m_dir->path()).mkdir("folder.arr"));
        DnArray table = makeTable();
        const Grid rows{{"a", "b"}};
        fill(table, rows);
        table.setFileName(path(fileName));
        table.setErrorMessages(true);

        QString error;
        // Even with ErrorMessages on, these failures arrive as a thrown TableFileError with no
        // message presented; if nothing is thrown, error stays empty and the check below fails.
        try {
            action(table);
        } catch (const TableFileError& e) {
            error = e.text();
        }

        QVERIFY2(error.contains(path(fileName)), qPrintable(error));
        QCOMPARE(cellsOf(table), rows);
        QCOMPARE(m_messages, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDnArray)
#include "test_dnarray.moc"

/*
 * Tests how reminder slots map onto the events.arr table held by a DnArray. writeSlots fills the
 * table and Save writes it. Load reads the file, and readSlots turns the cells back into slots.
 * Each slot line holds an empty first cell, then enabled, date, time, action, message, station,
 * url, program, audio, beep and every-day. Cells that cannot be read become reset values, while
 * detail texts are kept as they stand. Text that Windows-1250 cannot hold is refused before
 * anything is written.
 */
#include "calendar/TempDataFolder.h"
#include "core/UserError.h"
#include "reminders/EventTable.h"
#include "reminders/EventsFile.h"
#include "store/DnArray.h"

#include <QTest>

using namespace reminders;

Q_DECLARE_METATYPE(reminders::Slot)

namespace {

using eventsfile::header;
using eventsfile::line;
using eventsfile::resetLine;

// Only names the file. Callers choose whether to Load it or to fill it and Save.
DnArray tableAt(const QString& path) {
    DnArray table;
    table.setFileName(path);
    return table;
}

} // namespace

class TestReminderTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Eight default slots make the reset table, whose file size is fixed.
    void resetSlotsMakeThe284ByteFile() {
        TempDataFolder folder;
        DnArray table = tableAt(folder.file("events.arr"));
        writeSlots(table, Slots{});
        table.Save();

        const QByteArray file = folder.read("events.arr");
        QCOMPARE(file.size(), 284);
        QCOMPARE(file, header("00012", "00009") + QByteArray(12, '\x1E') + resetLine.repeated(8));
    }

    void slotsRoundTripByteForByte() {
        TempDataFolder folder;
        Slots slots;
        // The fields are in Slot order: enabled, date, time, action, message, station, url,
        // program, audio, beep, every-day.
        slots[0] = {true, "24.12.2026", "18:00", 0, "Rozbalit dárky", "0", "", "", "", "-1", "0"};
        slots[2] = {true, "01.01.2010", "07:30", 1, "", "3", "", "", "", "0", "-1"};
        slots[7] = {false, "29.02.2028", "23:59", 4, "", "0", "", "", "/home/jana/Hudba/ráno.mp3",
                    "0",   "0"};
        DnArray table = tableAt(folder.file("events.arr"));
        writeSlots(table, slots);
        table.Save();

        // Enabled true is written as "-1" in the second cell. The message is written in
        // Windows-1250, where á is the single byte 0xE1.
        QVERIFY(folder.read("events.arr")
                    .contains(line({"", "-1", "24.12.2026", "18:00", "0", "Rozbalit d\xE1rky", "0",
                                    "", "", "", "-1", "0"})));
        DnArray reread = tableAt(folder.file("events.arr"));
        reread.Load();
        // Reading back gives equal slots, including the switched-off slot 8 with a leap-day date
        // and a non-ASCII path.
        QCOMPARE(readSlots(reread), slots);
    }

    void cellsTheRowCannotShowReadAsResetValues_data() {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("stationIndex");

        // Each row writes one line as slot 1, and expects what readSlots shows for it.
        const auto row = [](const char* name, const QByteArrayList& cells, bool enabled,
                            const char* date, const char* time, int action,
                            const char* stationIndex) {
            QTest::newRow(name) << line(cells) << enabled << QString(date) << QString(time)
                                << action << QString(stationIndex);
        };
        row("as written", {"", "-1", "05.06.2027", "06:45", "5", "", "2", "", "", "", "0", "0"},
            true, "05.06.2027", "06:45", 5, "2");
        // "TRUE" reads as switched on, and " 3 " reads as action 3 despite its spaces. The station
        // "x" is kept unchanged.
        row("on-box words and numbers",
            {"", "TRUE", "05.06.2027", "06:45", " 3 ", "", "x", "", "", "", "0", "0"}, true,
            "05.06.2027", "06:45", 3, "x");
        // Slot 1 falls back to its reset values on four counts: "ano" is not a true value, 31.02
        // is not a date, 24:00 is not a time, and action 6 is past the last action, 5.
        row("not convertible", {"", "ano", "31.02.2027", "24:00", "6", "", "", "", "", "", "", ""},
            false, "01.01.2010", "00:00", 0, "");
        row("empty cells", {"", "", "", "", "", "", "", "", "", "", "", ""}, false, "01.01.2010",
            "00:00", 0, "");
        // Only dd.MM.yyyy and HH:mm are accepted, so 5.6.2027 and 6:45 reset. Action -1 resets to
        // 0, while "1" still counts as switched on.
        row("other date and time forms",
            {"", "1", "5.6.2027", "6:45", "-1", "", "0", "", "", "", "0", "0"}, true, "01.01.2010",
            "00:00", 0, "0");
    }

    void cellsTheRowCannotShowReadAsResetValues() {
        QFETCH(QByteArray, cells);
        QFETCH(bool, enabled);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, action);
        QFETCH(QString, stationIndex);
        TempDataFolder folder;
        // The row's line is slot 1, and seven reset lines fill slots 2 to 8.
        folder.write("events.arr", header("00012", "00009") + QByteArray(12, '\x1E') + cells +
                                       resetLine.repeated(7));
        DnArray table = tableAt(folder.file("events.arr"));
        table.Load();

        const Slot slot = readSlots(table)[0];
        QCOMPARE(slot.enabled, enabled);
        QCOMPARE(slot.date, date);
        QCOMPARE(slot.time, time);
        QCOMPARE(slot.action, action);
        // Details are taken as they stand, even ones the editor never writes.
        QCOMPARE(slot.stationIndex, stationIndex);
        // A reset line reads back as a default Slot. This is what lets the other tests compare
        // against Slot{}.
        QCOMPARE(readSlots(table)[1], Slot{});
    }

    void noFileOrASmallerTableReadsAsReset() {
        // A table with no file name and nothing loaded reads as eight reset slots.
        QCOMPARE(readSlots(DnArray{}), Slots{});

        // Two lines of six columns: slot 1's later columns are missing.
        TempDataFolder folder;
        folder.write("events.arr", header("00006", "00002") + QByteArray(6, '\x1E') +
                                       line({"", "-1", "05.06.2027", "06:45", "2", "Ahoj"}));
        DnArray table = tableAt(folder.file("events.arr"));
        table.Load();
        const Slots slots = readSlots(table);
        Slot expected;
        expected.enabled = true;
        expected.date = "05.06.2027";
        expected.time = "06:45";
        expected.action = 2;
        expected.messageText = "Ahoj";
        // Slot 1 gets only the cells that exist. Slot 2 has no line at all and reads as reset.
        QCOMPARE(slots[0], expected);
        QCOMPARE(slots[1], Slot{});
    }

    void detailsWindows1250CannotHoldAreRefused() {
        TempDataFolder folder;
        DnArray table = tableAt(folder.file("events.arr"));
        writeSlots(table, Slots{});
        Slots slots;
        // Slot 5's message holds Cyrillic letters that Windows-1250 cannot encode.
        slots[4].messageText = "Ёлка в 18:00";
        try {
            writeSlots(table, slots);
            QFAIL("the message must be refused");
        } catch (const UserError& error) {
            // The error names the field and lists each character it cannot encode, separated by
            // spaces. Digits and the colon are not listed.
            QCOMPARE(error.text(),
                     "Text upozornění obsahuje znaky, které nelze uložit do souboru events.arr: "
                     "Ё л к а в");
        }
        // The refusal leaves the table as the first writeSlots left it, so no cell of the refused
        // slots was written.
        QCOMPARE(readSlots(table), Slots{});
    }

    void editorKeepsOnlyTheChosenActionsDetail_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<Slot>("expected");

        // Expected slots start from defaults with every day on, because the editor below is given
        // every day true.
        const auto with = [](auto change) {
            Slot slot;
            slot.everyDay = "-1";
            change(slot);
            return slot;
        };
        QTest::newRow("message") << 0 << with([](Slot& s) {
            s.messageText = "text";
            s.beep = "-1";
        });
        // Radio keeps the editor's station 4 but not its text or beep, so beep stays at its
        // default "0".
        QTest::newRow("radio takes the station, never the beep")
            << 1 << with([](Slot& s) { s.stationIndex = "4"; });
        QTest::newRow("address") << 2 << with([](Slot& s) {
            s.url = "text";
            s.beep = "-1";
        });
        QTest::newRow("program") << 3 << with([](Slot& s) {
            s.programPath = "text";
            s.beep = "-1";
        });
        QTest::newRow("audio never takes the beep")
            << 4 << with([](Slot& s) { s.audioPath = "text"; });
        // Shutdown keeps the beep but none of the text fields, so all four are reset.
        QTest::newRow("shutdown keeps no text") << 5 << with([](Slot& s) { s.beep = "-1"; });
    }

    void editorKeepsOnlyTheChosenActionsDetail() {
        QFETCH(int, action);
        QFETCH(Slot, expected);
        Slot slot{true,          "24.12.2026", "18:00", action, "old message", "7", "old url",
                  "old program", "old audio",  "-1",    "0"};
        // applyEditor keeps the slot's switch, date and time, and takes the chosen action.
        expected.enabled = true;
        expected.date = "24.12.2026";
        expected.time = "18:00";
        expected.action = action;

        // The editor values are the text "text", station 4, beep on and every day on. All the old
        // detail fields are wiped except the chosen action's.
        applyEditor(slot, action, {"text", 4, true, true});

        QCOMPARE(slot, expected);
    }
};

QTEST_GUILESS_MAIN(TestReminderTable)
#include "test_reminder_table.moc"

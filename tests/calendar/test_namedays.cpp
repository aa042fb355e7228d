/*
 * Tests LookupNameDay and WeekdayName against tables written into a fresh TempDataFolder for each
 * case. The rows fix the line format: the key must open the line, the names start at the eighth
 * character, and the last matching line wins. Only the first 366 lines are searched, and LF alone
 * or no line end also closes a line. A missing file throws UserError, while an empty one gives an
 * empty result. Reading stops at 10000 lines or 1024 KiB, and a file past either bound raises one
 * message per test, however many lookups there are.
 */
#include "TempDataFolder.h"
#include "calendar/NameDays.h"
#include "core/MessagePresenter.h"
#include "core/UserError.h"

#include <QTest>

// Lines that never match the keys looked up below.
static QByteArray fillerLines(int count) {
    // Each filler line is the 01.01 entry, so a line added after fillerLines(n) is line n+1
    // exactly.
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "01.01  Nov\xFD rok\r\n";
    return lines;
}

class TestNameDays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookupNameDay_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("names");

        QTest::newRow("found among others")
            << QByteArray(
                   "23.12  Vlasta\r\n24.12  Adam, Eva\r\n25.12  1. sv\xE1tek v\xE1no\xE8n\xED\r\n")
            << "24.12"
            << "Adam, Eva";
        QTest::newRow("Windows-1250 letters")
            << QByteArray("29.02  Horym\xEDr\r\n") << "29.02" << QStringLiteral("Horymír");
        // The 02.01 line in between shows the scan goes on past the first match.
        QTest::newRow("later line for the same day wins")
            << QByteArray("24.12  Adam\r\n02.01  Karina\r\n24.12  Adam, Eva\r\n") << "24.12"
            << "Adam, Eva";
        QTest::newRow("day missing from a short table")
            << QByteArray("01.01  Nov\xFD rok\r\n") << "02.01"
            << "";
        QTest::newRow("line after the 366th is not read")
            << fillerLines(366) + "24.12  Adam, Eva\r\n"
            << "24.12"
            << "";
        QTest::newRow("366th line is still read")
            << fillerLines(365) + "24.12  Adam\r\n24.12  Eva\r\n"
            << "24.12"
            << "Adam";
        // A matching line with nothing after the key gives an empty result, not an error.
        QTest::newRow("matching line of the key alone") << QByteArray("24.12\r\n") << "24.12"
                                                        << "";
        QTest::newRow("matching line of seven characters") << QByteArray("24.12 -\r\n") << "24.12"
                                                           << "";
        // Characters six and seven are skipped whatever they hold, so "24.12-+A" gives "A".
        QTest::newRow("names start at the eighth character")
            << QByteArray("24.12-+A\r\n") << "24.12"
            << "A";
        QTest::newRow("key must stand at the start") << QByteArray(" 24.12 Adam\r\n") << "24.12"
                                                     << "";
        // "x" from the next line must not leak in when LF alone ends a line.
        QTest::newRow("LF line ends") << QByteArray("24.12  Adam, Eva\n25.12  x\n") << "24.12"
                                      << "Adam, Eva";
        QTest::newRow("last line without line end") << QByteArray("24.12  Eva") << "24.12"
                                                    << "Eva";
        // An empty file gives an empty result, unlike the missing file below, which throws.
        QTest::newRow("empty table") << QByteArray() << "24.12"
                                     << "";
    }

    void lookupNameDay() {
        QFETCH(QByteArray, table);
        QFETCH(QString, key);
        QFETCH(QString, names);
        // A fresh folder per row means the file holds only this row's table.
        TempDataFolder folder;
        folder.write("jmeniny.txt", table);
        QCOMPARE(LookupNameDay(folder.path(), key), names);
    }

    // The result changes after the file is rewritten, so nothing is cached between calls.
    void lookupReadsTheFileOnEveryCall() {
        TempDataFolder folder;
        folder.write("jmeniny.txt", "24.12  Adam\r\n");
        QCOMPARE(LookupNameDay(folder.path(), "24.12"), "Adam");
        folder.write("jmeniny.txt", "24.12  Eva\r\n");
        QCOMPARE(LookupNameDay(folder.path(), "24.12"), "Eva");
    }

    void missingTableIsFileNotFound() {
        TempDataFolder folder;
        try {
            LookupNameDay(folder.path(), "24.12");
            // Reached only if no exception was thrown.
            QFAIL("a missing table must fail");
        } catch (const UserError& error) {
            QCOMPARE(error.text(), "File not found");
        }
    }

    void oversizedTableIsReadUpToTheBoundsAndReportedOnce_data() {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("reported");

        // What follows the 366 days is not part of the table, but is read.
        QTest::newRow("a few lines of notes")
            << QByteArray("pozn\xE1mka\r\n").repeated(50) << false;
        // 366 day lines plus 10000 "x" lines pass the line bound; the 50 note lines stay under
        // both bounds.
        QTest::newRow("past 10,000 lines") << QByteArray("x\r\n").repeated(10'000) << true;
        // A single 2 MiB line with no line end passes the 1 MiB bound while staying far under the
        // line bound.
        QTest::newRow("past 1 MiB, one line") << QByteArray(2 * 1024 * 1024, 'x') << true;
    }

    void oversizedTableIsReadUpToTheBoundsAndReportedOnce() {
        QFETCH(QByteArray, tail);
        QFETCH(bool, reported);
        // Recorder keeps the text of each message handed to it; recording gives boxes to
        // messages::ScopedPresenter for the rest of the test.
        struct Recorder final : messages::Presenter {
            void present(const messages::Message& message) override { texts << message.text; }
            QStringList texts;
        } boxes;
        const messages::ScopedPresenter recording(boxes);
        TempDataFolder folder;
        folder.write("jmeniny.txt", fillerLines(365) + "31.12  Silvestr\r\n" + tail);

        // Every renewal of the today line looks the day up again.
        for (int renewal = 0; renewal < 3; ++renewal)
            QCOMPARE(LookupNameDay(folder.path(), "31.12"), "Silvestr");

        const QStringList expected = {
            QStringLiteral("Soubor \"jmeniny.txt\" je příliš velký. Program z něj čte nejvýše "
                           "10000 řádků a 1024 KiB, načten byl jen jeho začátek.")};
        // Three lookups, yet at most one recorded message: an oversized table is reported once,
        // not on every call.
        QCOMPARE(boxes.texts, reported ? expected : QStringList());
    }

    void tableWhoseDaysPassTheBoundIsCutThere() {
        TempDataFolder folder;
        // The first day's line alone is past 1 MiB: no day is found after it.
        folder.write("jmeniny.txt",
                     "01.01  " + QByteArray(1024 * 1024, 'a') + "\r\n02.01  Karina\r\n");
        // 02.01 lies beyond the 1 MiB bound, so it is never reached and the result is empty.
        QCOMPARE(LookupNameDay(folder.path(), "02.01"), "");
    }

    void weekdayName_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        const QStringList names = {"Pondělí", "Úterý",  "Středa", "Čtvrtek",
                                   "Pátek",   "Sobota", "Neděle"};
        // 21.12.2026 is a Monday, matching names[0]; each row pairs monday + i with names[i] and
        // is named by the ISO date, e.g. "2026-12-21".
        const QDate monday(2026, 12, 21);
        for (int i = 0; i < 7; ++i) {
            const QDate date = monday.addDays(i);
            QTest::newRow(qPrintable(date.toString(Qt::ISODate))) << date << names[i];
        }
    }

    void weekdayName() {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(WeekdayName(date), name);
    }
};

QTEST_GUILESS_MAIN(TestNameDays)
#include "test_namedays.moc"

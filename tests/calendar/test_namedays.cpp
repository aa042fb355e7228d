#include "TempDataFolder.h"
#include "calendar/NameDays.h"
#include "core/UserError.h"

#include <QTest>

// Lines that never match the keys looked up below.
static QByteArray fillerLines(int count) {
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
        QTest::newRow("matching line of the key alone") << QByteArray("24.12\r\n") << "24.12"
                                                        << "";
        QTest::newRow("matching line of seven characters") << QByteArray("24.12 -\r\n") << "24.12"
                                                           << "";
        QTest::newRow("names start at the eighth character")
            << QByteArray("24.12-+A\r\n") << "24.12"
            << "A";
        QTest::newRow("key must stand at the start") << QByteArray(" 24.12 Adam\r\n") << "24.12"
                                                     << "";
        QTest::newRow("LF line ends") << QByteArray("24.12  Adam, Eva\n25.12  x\n") << "24.12"
                                      << "Adam, Eva";
        QTest::newRow("last line without line end") << QByteArray("24.12  Eva") << "24.12"
                                                    << "Eva";
        QTest::newRow("empty table") << QByteArray() << "24.12"
                                     << "";
    }

    void lookupNameDay() {
        QFETCH(QByteArray, table);
        QFETCH(QString, key);
        QFETCH(QString, names);
        TempDataFolder folder;
        folder.write("jmeniny.txt", table);
        QCOMPARE(LookupNameDay(folder.path(), key), names);
    }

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
            QFAIL("a missing table must fail");
        } catch (const UserError& error) {
            QCOMPARE(error.text(), "File not found");
        }
    }

    void weekdayName_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        const QStringList names = {"Pondělí", "Úterý",  "Středa", "Čtvrtek",
                                   "Pátek",   "Sobota", "Neděle"};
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

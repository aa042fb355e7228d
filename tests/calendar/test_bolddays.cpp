/*
 * Checks BoldDaysOfMonth, which turns a list of "dd.mm name" entries into a mask of one month's
 * days with bit day-1 set for each day that has an entry. It also checks ReadDayKey and
 * DateInYear. Each test slot reads its rows from the matching _data slot. An unreadable entry must
 * end the computation with a UserError that names it.
 */
#include "calendar/BoldDays.h"
#include "calendar/DayKey.h"
#include "core/UserError.h"

#include <QTest>

namespace {

// Builds the expected mask: {24, 31} sets bits 23 and 30, giving 0x40800000, and an empty list
// gives 0.
quint32 days(std::initializer_list<int> list) {
    quint32 set = 0;
    for (const int day : list)
        set |= quint32{1} << (day - 1);
    return set;
}

// More entries than the 31 day slots a month could need, with the March ones
// at the end of the list.
QStringList longList() {
    QStringList entries;
    for (int day = 1; day <= 31; ++day)
        entries.append(QStringLiteral("%1.01 Leden").arg(day, 2, 10, QLatin1Char('0')));
    // After the 31 January entries come three for March and a second entry for 2 January.
    entries.append({"03.03 A", "17.03 B", "31.03 C", "02.01 Znovu"});
    return entries;
}

} // namespace

class TestBoldDays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boldDays_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("month");
        QTest::addColumn<quint32>("bold");

        const QStringList christmas = {"24.12 Štědrý den", "31.12 Silvestr", "01.01 Nový rok"};
        QTest::newRow("December") << christmas << 12 << days({24, 31});
        QTest::newRow("January") << christmas << 1 << days({1});
        QTest::newRow("November has none") << christmas << 11 << days({});
        QTest::newRow("empty list") << QStringList() << 12 << days({});
        QTest::newRow("two entries on one day")
            << QStringList{"05.03 A", "05.03 B"} << 3 << days({5});
        // The March entries sit past the 31st position, so the scan must cover the whole list
        // rather than stop after 31 entries.
        QTest::newRow("entries past the 31st count") << longList() << 3 << days({3, 17, 31});
        // 0x7FFFFFFF has bits 0 to 30 set, one per January day; the repeated 02.01 adds nothing.
        QTest::newRow("all 31 January days") << longList() << 1 << quint32{0x7FFFFFFF};
        // February keeps its 29th, and the 1 March entry stays out of the mask.
        QTest::newRow("leap day") << QStringList{"29.02 Přestupný den", "01.03 X"} << 2
                                  << days({29});
        QTest::newRow("key without name") << QStringList{"05.03"} << 3 << days({5});
    }

    void boldDays() {
        QFETCH(QStringList, entries);
        QFETCH(int, month);
        QFETCH(quint32, bold);
        QCOMPARE(BoldDaysOfMonth(entries, month), bold);
    }

    void unreadableEntry_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");

        // The quoted text is the entry's first five characters, so "1.5. Svátek práce" is named as
        // '1.5. ' and an empty line as ''.
        QTest::newRow("empty line") << QStringList{"24.12 A", ""} << "'' is not a valid date";
        QTest::newRow("hand-written short date")
            << QStringList{"1.5. Svátek práce"} << "'1.5. ' is not a valid date";
        QTest::newRow("no such day") << QStringList{"31.04 X"} << "'31.04' is not a valid date";
        QTest::newRow("30 February") << QStringList{"30.02 X"} << "'30.02' is not a valid date";
        QTest::newRow("month 13") << QStringList{"01.13 X"} << "'01.13' is not a valid date";
        QTest::newRow("letters") << QStringList{"ab.cd X"} << "'ab.cd' is not a valid date";
        QTest::newRow("other separator") << QStringList{"24/12 X"} << "'24/12' is not a valid date";
        // Only the first unreadable entry appears in the message, though '00.01' after it is
        // unreadable too.
        QTest::newRow("first bad entry is named")
            << QStringList{"24.12 A", "xx.yy", "00.01"} << "'xx.yy' is not a valid date";
    }

    void unreadableEntry() {
        QFETCH(QStringList, entries);
        // Whatever the month asked about: the whole computation stops.
        for (int month = 1; month <= 12; ++month) {
            try {
                BoldDaysOfMonth(entries, month);
                // Reached only when the call returns normally.
                QFAIL("an unreadable entry must stop the computation");
            } catch (const UserError& error) {
                QTEST(error.text(), "message");
            }
        }
    }

    void keyInYear_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("date");
        QTest::newRow("ordinary day") << "24.12" << 2026 << QDate(2026, 12, 24);
        QTest::newRow("leap day in a leap year") << "29.02" << 2028 << QDate(2028, 2, 29);
        // Outside a leap year the 29 February key falls on 28 February.
        QTest::newRow("leap day in another year") << "29.02" << 2026 << QDate(2026, 2, 28);
    }

    void keyInYear() {
        QFETCH(QString, key);
        QFETCH(int, year);
        const auto day = ReadDayKey(key);
        // ReadDayKey gives an empty result for an unreadable key; every key here must parse.
        QVERIFY(day);
        QTEST(DateInYear(*day, year), "date");
    }
};

QTEST_GUILESS_MAIN(TestBoldDays)
#include "test_bolddays.moc"

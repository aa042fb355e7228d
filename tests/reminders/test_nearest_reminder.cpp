/*
 * Tests that nearestReminder picks the nearest switched-on slot after a given moment, and that
 * nearestReminderLine and nearestReminderPicture turn that choice into the status line and a
 * picture number. Each data row fills some of the 1-based slots, fixes "now" to the millisecond,
 * and expects one line and one picture. The picture is the action plus one, or 0 when nothing is
 * due. The remaining time appears to be the whole minutes left, rounded down, plus one. For
 * example, 02:24:59.5 left shows as 02:25, while exactly 02:25:00 shows as 02:26.
 */
#include "reminders/NearestReminder.h"

#include <QTest>

using namespace reminders;

namespace {

// Builds a switched-on slot. everyDay is the cell text itself, so only the exact text "-1"
// repeats, as the rows below show.
Slot on(const char* date, const char* time, const char* everyDay = "0", int action = 0) {
    Slot slot;
    slot.enabled = true;
    slot.date = date;
    slot.time = time;
    slot.everyDay = everyDay;
    slot.action = action;
    return slot;
}

// Reads a moment with milliseconds, so rows can sit half a second into a minute. A malformed text
// gives an invalid QDateTime, which line() rejects before calling the code under test.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text),
                                 QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"));
}

} // namespace

// Lets the whole slot array travel as a column of QTest data.
Q_DECLARE_METATYPE(reminders::Slots)

class TestNearestReminder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void line_data() {
        QTest::addColumn<Slots>("slots");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("picture");

        const auto row = [](const char* name, std::initializer_list<std::pair<int, Slot>> set,
                            const char* now, const char* line, int picture) {
            Slots slots;
            // Slot numbers in the rows are 1-based, so slot n lands at index n-1. Slots left out
            // keep their default, switched-off state.
            for (const auto& [n, slot] : set)
                slots[static_cast<std::size_t>(n - 1)] = slot;
            QTest::newRow(name) << slots << at(now) << QString::fromUtf8(line) << picture;
        };
        row("none switched on", {}, "09.06.2026 09:35:00.500", "Žádná upozornění", 0);
        // From 09:35:00.500 to 12:00 is 2:24:59.5. That is 144 whole minutes, plus one, which
        // shows as 02:25.
        row("message at noon, at 09:35 and half a second", {{3, on("09.06.2026", "12:00")}},
            "09.06.2026 09:35:00.500", " v 12:00 zobrazí upozornění (zbývá: 02:25)", 1);
        // Exactly 145 minutes remain, so the count becomes 146 and shows as 02:26, one more than
        // the half-second row.
        row("at the very start of a minute the minute counts whole",
            {{3, on("09.06.2026", "12:00")}}, "09.06.2026 09:35:00.000",
            " v 12:00 zobrazí upozornění (zbývá: 02:26)", 1);
        row("one-time today, passed", {{1, on("09.06.2026", "09:00")}}, "09.06.2026 09:35:00.500",
            "Žádná upozornění", 0);
        row("one-time, this very minute is already passed", {{1, on("09.06.2026", "09:35")}},
            "09.06.2026 09:35:00.500", "Žádná upozornění", 0);
        // Three days, 0:24:59.5 remain, but only hours and minutes are printed, so the line reads
        // 00:25.
        row("one-time in three days: whole days are not shown",
            {{1, on("12.06.2026", "10:00", "0", 4)}}, "09.06.2026 09:35:00.500",
            " v 10:00 přehraje audio (zbývá: 00:25)", 5);
        // 08:00 has already passed today, so the next firing is tomorrow's. From 10:00:00.500 that
        // is 21:59:59.5 away, which shows as 22:00.
        row("every day at 08:00, an old date, at 10:00 and half a second",
            {{2, on("01.01.2010", "08:00", "-1", 1)}}, "09.06.2026 10:00:00.500",
            " v 08:00 spustí rádio (zbývá: 22:00)", 2);
        row("every day, later today", {{2, on("01.01.2010", "23:15", "-1", 2)}},
            "09.06.2026 10:00:00.500", " v 23:15 otevře URL (zbývá: 13:15)", 3);
        row("every day with a future date waits for that date",
            {{2, on("10.06.2026", "08:00", "-1", 3)}}, "09.06.2026 10:00:00.500",
            " v 08:00 spustí program (zbývá: 22:00)", 4);
        // Everything other than the exact text "-1" counts as one-time. The 2010 date is then in
        // the past, so nothing is due.
        row("every-day value other than -1 is one-time here", {{2, on("01.01.2010", "08:00", "1")}},
            "09.06.2026 10:00:00.500", "Žádná upozornění", 0);
        row("the nearer of two",
            {{1, on("10.06.2026", "08:00")}, {2, on("09.06.2026", "23:00", "0", 5)}},
            "09.06.2026 10:00:00.500", " v 23:00 vypne počítač (zbývá: 13:00)", 6);
        // Slots 4 and 7 fall due at the same moment. Slot 4 wins, and its action 2 gives picture
        // 3.
        row("equal moments: the lower slot",
            {{7, on("09.06.2026", "12:00", "0", 5)}, {4, on("09.06.2026", "12:00", "0", 2)}},
            "09.06.2026 10:00:00.500", " v 12:00 otevře URL (zbývá: 02:00)", 3);
        row("a switched-off slot is not named",
            {{1,
              [] {
                  Slot slot = on("09.06.2026", "12:00");
                  slot.enabled = false;
                  return slot;
              }()}},
            "09.06.2026 10:00:00.500", "Žádná upozornění", 0);
        // 15.02.2040 lies 4999 days after 09.06.2026 and is still named. The next row, at 5000
        // days, is not.
        row("4999 days ahead", {{1, on("15.02.2040", "23:59")}}, "09.06.2026 10:00:00.500",
            " v 23:59 zobrazí upozornění (zbývá: 13:59)", 1);
        row("5000 days ahead, at midnight", {{1, on("16.02.2040", "00:00")}},
            "09.06.2026 10:00:00.500", "Žádná upozornění", 0);
        // 31.02.2027 is not a real date, so the slot is skipped and is not treated as due.
        row("a date the field cannot hold", {{1, on("31.02.2027", "12:00")}},
            "09.06.2026 10:00:00.500", "Žádná upozornění", 0);
    }

    void line() {
        QFETCH(Slots, slots);
        QFETCH(QDateTime, now);
        QFETCH(QString, line);
        QFETCH(int, picture);
        // Catches a typo in a row's time text, which would otherwise reach nearestReminder as an
        // invalid moment.
        QVERIFY(now.isValid());

        const auto nearest = nearestReminder(slots, now);

        // The same now goes to both the choice and the line, so the remaining time is measured
        // from the moment the slot was chosen.
        QCOMPARE(nearestReminderLine(nearest, now), line);
        QCOMPARE(nearestReminderPicture(nearest), picture);
    }
};

QTEST_GUILESS_MAIN(TestNearestReminder)
#include "test_nearest_reminder.moc"

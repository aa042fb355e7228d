#include "app/AlignedTicker.h"
#include "app/MainTick.h"
#include "app/ManualTimers.h"
#include "app/PanelSwitcher.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

class TestMainTick : public QObject {
    Q_OBJECT
public:
    explicit TestMainTick(ManualTimers& timers_) : timers(timers_) {}

private:
    ManualTimers& timers;

private Q_SLOTS:
    void tickDecisions_data() {
        QTest::addColumn<QDateTime>("remembered");
        QTest::addColumn<QDateTime>("tickAt");
        QTest::addColumn<bool>("dateChanged");
        QTest::addColumn<bool>("minuteChanged");

        QTest::newRow("same minute: nothing due")
            << at("2026-12-11T10:00:05") << at("2026-12-11T10:00:06") << false << false;
        QTest::newRow("new minute")
            << at("2026-12-11T10:00:59") << at("2026-12-11T10:01:00") << false << true;
        QTest::newRow("midnight: today's line and the minute steps")
            << at("2026-12-31T23:59:59") << at("2027-01-01T00:00:00") << true << true;
        QTest::newRow("clock set back one minute")
            << at("2026-12-11T10:05:10") << at("2026-12-11T10:04:10") << false << true;
        QTest::newRow("date set back, same minute of day")
            << at("2026-12-11T10:05:10") << at("2026-12-10T10:05:11") << true << false;
        QTest::newRow("wake after hours: minute steps once")
            << at("2026-12-11T10:05:10") << at("2026-12-11T13:30:02") << false << true;
    }

    void tickDecisions() {
        QFETCH(QDateTime, remembered);
        QFETCH(QDateTime, tickAt);

        ManualClock clock(remembered);
        MainTick tick(clock);
        tick.RememberNow();
        clock.set(tickAt);
        QTEST(tick.DateChanged(), "dateChanged");
        QTEST(tick.MinuteChanged(), "minuteChanged");

        // A second tick within the same minute has nothing due again.
        clock.advance(500);
        QVERIFY(!tick.DateChanged());
        QVERIFY(!tick.MinuteChanged());
    }

    void rememberedTextsUseCzechFormats() {
        ManualClock clock(at("2026-03-05T07:04:59"));
        MainTick tick(clock);
        tick.RememberNow();
        QCOMPARE(tick.RememberedDate(), QStringLiteral("05.03.2026"));
        QCOMPARE(tick.RememberedMinute(), QStringLiteral("07:04"));
    }

    void minuteIsRememberedBeforeRemindersRun() {
        // A reminder's message box keeps ticks running inside CheckEvents,
        // which the window runs once the minute test has said yes; those
        // nested ticks must not find the minute new again.
        ManualClock clock(at("2026-12-11T06:59:59"));
        MainTick tick(clock);
        tick.RememberNow();
        clock.set(at("2026-12-11T07:00:00"));
        QVERIFY(tick.MinuteChanged());
        for (int nested = 0; nested < 3; ++nested) {
            clock.advance(1000);
            QVERIFY(!tick.DateChanged());
            QVERIFY(!tick.MinuteChanged());
        }
        QCOMPARE(tick.RememberedMinute(), QStringLiteral("07:00"));
    }

    void todayLabelsTakeTurnsEveryThreeTicks() {
        ManualClock clock(at("2026-12-11T10:00:00"));
        MainTick tick(clock);
        tick.RememberNow();
        QList<int> swapTicks;
        for (int n = 1; n <= 13; ++n) {
            if (tick.RotateTodayLabels())
                swapTicks << n;
        }
        QCOMPARE(swapTicks, (QList<int>{4, 7, 10, 13}));
    }

    void showPanelRules() {
        PanelSwitcher panels;
        QCOMPARE(panels.CurrentPanel(), 1);

        // Already shown: nothing to hide or show, not even the top bar.
        QCOMPARE(panels.ShowPanel(1), std::optional<int>());
        QCOMPARE(panels.CurrentPanel(), 1);

        QCOMPARE(panels.ShowPanel(2), std::optional<int>(1));
        QCOMPARE(panels.CurrentPanel(), 2);

        // The window learns that the reminders were left, to renew the
        // nearest reminder before the new panel shows.
        QCOMPARE(panels.ShowPanel(4), std::optional<int>(PanelSwitcher::kReminders));
        QCOMPARE(panels.CurrentPanel(), 4);

        for (int noSuchPanel : {0, 6, 9}) {
            QCOMPARE(panels.ShowPanel(noSuchPanel), std::optional<int>());
            QCOMPARE(panels.CurrentPanel(), 4);
        }
    }

    void tickLandsJustAfterTheSecondBoundary_data() {
        QTest::addColumn<QTime>("now");
        QTest::newRow("just after a boundary") << QTime(10, 0, 0, 8);
        QTest::newRow("mid-second") << QTime(10, 0, 0, 500);
        QTest::newRow("woken a little early") << QTime(9, 59, 59, 997);
        QTest::newRow("late by most of a second") << QTime(23, 59, 59, 990);
    }

    void tickLandsJustAfterTheSecondBoundary() {
        QFETCH(QTime, now);
        const auto wait = AlignedTicker::delayUntilNextTick(now);
        QVERIFY(wait > 0ms);
        QVERIFY(wait <= 1000ms + AlignedTicker::kLead);
        // Wherever it starts, the next tick lands just after a second boundary.
        QCOMPARE((now.msecsSinceStartOfDay() + wait.count()) % 1000, AlignedTicker::kLead.count());
    }

    void earlyWakeWaitsForTheBoundary() {
        // The timer runs on test time and the wall clock apart from it: the
        // timer wakes while the wall clock still shows the second before the
        // one it was set for, as when it fires early or the clock is slewed.
        ManualClock clock(QDateTime(QDate(2026, 12, 11), QTime(10, 0, 0, 970)));
        AlignedTicker ticker(clock);
        int ticks = 0;
        QObject::connect(&ticker, &AlignedTicker::tick, [&ticks] { ++ticks; });
        ticker.start();
        QCOMPARE(timers.untilNextMs(), 38); // due at 10:00:01.008
        clock.set(QDateTime(QDate(2026, 12, 11), QTime(10, 0, 0, 995)));
        timers.advance(38ms);
        QCOMPARE(ticks, 0);
        // Still waiting, now for just after the boundary.
        QVERIFY(ticker.isActive());
        QCOMPARE(timers.untilNextMs(), 13);

        clock.set(QDateTime(QDate(2026, 12, 11), QTime(10, 0, 1, 8)));
        timers.advance(13ms);
        QCOMPARE(ticks, 1);

        // The next tick is a second away, and there is none before it.
        clock.advance(999);
        timers.advance(999ms);
        QCOMPARE(ticks, 1);
        clock.advance(1);
        timers.advance(1ms);
        QCOMPARE(ticks, 2);
    }
};

int main(int argc, char* argv[]) {
    // The timers of this program run on test time; the thread owns the dispatcher.
    auto* timers = new ManualTimers;
    QCoreApplication::setEventDispatcher(timers);
    QCoreApplication application(argc, argv);
    TestMainTick test(*timers);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_maintick.moc"

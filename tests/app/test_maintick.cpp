#include "app/AlignedTicker.h"
#include "app/MainTick.h"
#include "app/ManualTimers.h"
#include "app/PanelSwitcher.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Records the steps the tick calls, in order.
struct StepLog {
    QStringList calls;
    int activeTimer = 0;

    TickSteps steps() {
        const auto record = [this](const char* name) {
            return [this, name] { calls << QString::fromLatin1(name); };
        };
        return TickSteps{
            .UpdateTodayLine = record("UpdateTodayLine"),
            .ShowClockTime = record("ShowClockTime"),
            .CheckEvents = record("CheckEvents"),
            .UpdateNearestEvent = record("UpdateNearestEvent"),
            .ActiveTimer = [this] { return activeTimer; },
            .BlinkStopkySeparators = record("BlinkStopkySeparators"),
            .BlinkClockSeparator = record("BlinkClockSeparator"),
            .SwapTodayLabels = record("SwapTodayLabels"),
        };
    }
};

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
    void tickSteps_data() {
        QTest::addColumn<QDateTime>("remembered");
        QTest::addColumn<QDateTime>("tickAt");
        QTest::addColumn<int>("activeTimer");
        QTest::addColumn<QStringList>("expected");

        const QStringList minuteSteps{"ShowClockTime", "CheckEvents", "UpdateNearestEvent"};
        QTest::newRow("same minute: only the separator")
            << at("2026-12-11T10:00:05") << at("2026-12-11T10:00:06") << 0
            << QStringList{"BlinkClockSeparator"};
        QTest::newRow("new minute") << at("2026-12-11T10:00:59") << at("2026-12-11T10:01:00") << 0
                                    << minuteSteps + QStringList{"BlinkClockSeparator"};
        QTest::newRow("midnight: today's line, then digits, then reminders")
            << at("2026-12-31T23:59:59") << at("2027-01-01T00:00:00") << 0
            << QStringList{"UpdateTodayLine"} + minuteSteps + QStringList{"BlinkClockSeparator"};
        QTest::newRow("clock set back one minute")
            << at("2026-12-11T10:05:10") << at("2026-12-11T10:04:10") << 0
            << minuteSteps + QStringList{"BlinkClockSeparator"};
        QTest::newRow("date set back, same minute of day")
            << at("2026-12-11T10:05:10") << at("2026-12-10T10:05:11") << 0
            << QStringList{"UpdateTodayLine", "BlinkClockSeparator"};
        QTest::newRow("wake after hours: minute steps once")
            << at("2026-12-11T10:05:10") << at("2026-12-11T13:30:02") << 0
            << minuteSteps + QStringList{"BlinkClockSeparator"};
        QTest::newRow("stopwatch running blinks its separators first")
            << at("2026-12-11T10:05:10") << at("2026-12-11T10:05:11") << 1
            << QStringList{"BlinkStopkySeparators", "BlinkClockSeparator"};
        QTest::newRow("paused countdown still blinks")
            << at("2026-12-11T10:05:10") << at("2026-12-11T10:06:00") << 2
            << minuteSteps + QStringList{"BlinkStopkySeparators", "BlinkClockSeparator"};
    }

    void tickSteps() {
        QFETCH(QDateTime, remembered);
        QFETCH(QDateTime, tickAt);
        QFETCH(int, activeTimer);
        QFETCH(QStringList, expected);

        ManualClock clock(remembered);
        StepLog log;
        log.activeTimer = activeTimer;
        MainTick tick(clock, log.steps());
        tick.RememberNow();
        clock.set(tickAt);
        tick.Timer1Timer();
        QCOMPARE(log.calls, expected);

        // A second tick within the same minute repeats none of the steps.
        log.calls.clear();
        clock.advance(500);
        tick.Timer1Timer();
        QVERIFY(!log.calls.contains("ShowClockTime"));
        QVERIFY(!log.calls.contains("UpdateTodayLine"));
    }

    void rememberedTextsUseCzechFormats() {
        ManualClock clock(at("2026-03-05T07:04:59"));
        MainTick tick(clock, {});
        tick.RememberNow();
        QCOMPARE(tick.RememberedDate(), QStringLiteral("05.03.2026"));
        QCOMPARE(tick.RememberedMinute(), QStringLiteral("07:04"));
    }

    void minuteIsRememberedBeforeRemindersRun() {
        // A reminder's message box keeps ticks running inside CheckEvents;
        // those nested ticks must not run the minute steps again.
        ManualClock clock(at("2026-12-11T06:59:59"));
        StepLog log;
        TickSteps steps = log.steps();
        MainTick* tickPtr = nullptr;
        int nested = 0;
        steps.CheckEvents = [&] {
            log.calls << "CheckEvents";
            if (nested++ < 3) {
                clock.advance(1000);
                tickPtr->Timer1Timer();
            }
        };
        MainTick tick(clock, steps);
        tickPtr = &tick;
        tick.RememberNow();
        clock.set(at("2026-12-11T07:00:00"));
        tick.Timer1Timer();
        QCOMPARE(log.calls.count("CheckEvents"), 1);
    }

    void todayLabelsTakeTurnsEveryThreeTicks() {
        ManualClock clock(at("2026-12-11T10:00:00"));
        StepLog log;
        MainTick tick(clock, log.steps());
        tick.RememberNow();
        QList<int> swapTicks;
        for (int n = 1; n <= 13; ++n) {
            log.calls.clear();
            tick.Timer1Timer();
            if (log.calls.contains("SwapTodayLabels"))
                swapTicks << n;
        }
        QCOMPARE(swapTicks, (QList<int>{4, 7, 10, 13}));
    }

    void showPanelRules() {
        QStringList calls;
        PanelSwitcher panels({
            [&](int n, bool visible) { calls << QStringLiteral("%1:%2").arg(n).arg(visible); },
            [&] { calls << QStringLiteral("top"); },
            [&] { calls << QStringLiteral("nearest"); },
        });
        QCOMPARE(panels.CurrentPanel(), 1);

        panels.ShowPanel(1); // already shown: nothing at all, not even the top bar
        QVERIFY(calls.isEmpty());

        panels.ShowPanel(2);
        QCOMPARE(calls, (QStringList{"1:0", "2:1", "top"}));
        calls.clear();

        // Leaving the reminders renews the nearest reminder before the new panel shows.
        panels.ShowPanel(4);
        QCOMPARE(calls, (QStringList{"2:0", "nearest", "4:1", "top"}));
        QCOMPARE(panels.CurrentPanel(), 4);
        calls.clear();

        panels.ShowPanel(9); // no such panel
        QVERIFY(calls.isEmpty());
        QCOMPARE(panels.CurrentPanel(), 4);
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

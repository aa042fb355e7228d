/*
 * Drives TimersModel, the timers panel's logic, on a ManualMonotonicClock that each test moves by
 * hand, so every time the model reads is exact. Panel bundles the clock and the model with helpers
 * that set a countdown and run its next tick. display() renders the model's digits with a colon
 * before the third and fifth, read as minutes, seconds and hundredths for the stopwatch and as
 * hours, minutes and seconds for the countdown. The tests cover banked pauses, the stopwatch's
 * limit, countdown ticks and rounding, field wrapping, the panel's states and what open()
 * restores.
 */
#include "core/MonotonicClock.h"
#include "timers/TimersModel.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;
using namespace timers;

// Registering Field and Fields lets them be _data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(timers::Field)
Q_DECLARE_METATYPE(timers::Fields)

namespace timers {
// How QCOMPARE prints fields that differ.
char* toString(const Fields& fields) {
    // QTest frees the returned string with delete[], so the text is copied with qstrdup; being in
    // namespace timers, this overload is found by argument lookup.
    return qstrdup(qPrintable(
        QStringLiteral("%1:%2:%3").arg(fields.hours).arg(fields.minutes).arg(fields.seconds)));
}
} // namespace timers

namespace {

QString shown(const Digits& digits) {
    QString text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i == 2 || i == 4)
            text += QLatin1Char(':');
        text += QString::number(digits[i]);
    }
    return text;
}

// The panel's logic on a clock the test moves.
struct Panel {
    // Declared before model, so the clock is constructed before model receives it and destroyed
    // after model.
    ManualMonotonicClock clock;
    TimersModel model{clock};

    // Every Panel starts opened, which openingThePanel checks gives a zeroed stopwatch.
    Panel() { model.open(); }
    QString display() const { return shown(model.digits()); }
    void countdownOf(int hours, int minutes, int seconds) {
        // Stepping up from zero relies on chooseCountdown leaving the fields at 00:00:00; steps
        // never carry, so more than 59 minutes or seconds would wrap.
        model.chooseCountdown();
        for (int i = 0; i < hours; ++i)
            model.stepField(Field::Hours, 1);
        for (int i = 0; i < minutes; ++i)
            model.stepField(Field::Minutes, 1);
        for (int i = 0; i < seconds; ++i)
            model.stepField(Field::Seconds, 1);
    }
    // Moves the clock to the countdown's next tick and runs it.
    Outcome nextCountdownTick() {
        clock.advance(model.untilNextCountdownTick());
        return model.countdownTick();
    }
};

} // namespace

class TestTimers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pauses bank the exact time run; the display goes on from the banked time.
    void stopwatchBanksEveryRunExactly() {
        Panel panel;
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));
        panel.model.pressStart();
        panel.clock.advance(1250ms);
        // While running, the digits come straight from the clock with no tick: 1250 ms reads as 1
        // second and 25 hundredths.
        QCOMPARE(panel.display(), QStringLiteral("00:01:25"));
        panel.model.pressStart();
        panel.clock.advance(40s); // paused: nothing counts
        QCOMPARE(panel.display(), QStringLiteral("00:01:25"));
        panel.model.pressStart();
        panel.clock.advance(500ms);
        panel.model.pressStart();
        // Two runs are banked, 1250 ms plus 500 ms; the 40 s paused count for nothing.
        QCOMPARE(panel.model.stopwatchReading(), 1750ms);
        panel.model.pressStart();
        QCOMPARE(panel.display(), QStringLiteral("00:01:75"));
        // Resumed, the run adds to the banked 1750 ms, so 10 ms more shows 00:01:76.
        panel.clock.advance(10ms);
        QCOMPARE(panel.display(), QStringLiteral("00:01:76"));
    }

    void stopwatchShowsMinutesSecondsAndHundredths_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("display");
        QTest::newRow("a fraction of a second") << qint64(370) << "00:00:37";
        // Hundredths are truncated, not rounded: 9 ms is not a full hundredth.
        QTest::newRow("a hundredth not yet full") << qint64(9) << "00:00:00";
        QTest::newRow("59.99 s") << qint64(59'990) << "00:59:99";
        // 3,660,000 ms is 61 minutes, of which only 61 mod 60 = 1 is shown.
        QTest::newRow("61 minutes: the hour is not shown") << qint64(61 * 60'000) << "01:00:00";
        // 86,399,980 ms is 23 h 59 min 59.98 s; without the hours the display reads 59:59:98.
        QTest::newRow("23:59:59.98") << qint64(86'399'980) << "59:59:98";
    }
    void stopwatchShowsMinutesSecondsAndHundredths() {
        QFETCH(qint64, ms);
        QFETCH(QString, display);
        Panel panel;
        panel.model.pressStart();
        panel.clock.advance(std::chrono::milliseconds(ms));
        // Every row lies below the stopwatch's limit, so its tick reports nothing.
        QCOMPARE(panel.model.stopwatchTick(), Outcome::None);
        QCOMPARE(panel.display(), display);
    }

    // At 23:59:59.99 the stopwatch stops, as paused, also when its tick comes
    // late; Start then begins again from zero.
    void stopwatchStopsAtItsLimit() {
        Panel panel;
        panel.model.pressStart();
        // 24 h less 20 ms is 23:59:59.98, one hundredth short of the limit.
        panel.clock.advance(24h - 20ms);
        QCOMPARE(panel.model.stopwatchTick(), Outcome::None);
        panel.clock.advance(3s); // the tick held up past the limit
        QCOMPARE(panel.model.stopwatchTick(), Outcome::StopwatchLimit);
        QVERIFY(!panel.model.stopwatchRunning());
        // The stop leaves timer 1 active, as a pause does, rather than clearing it.
        QCOMPARE(panel.model.activeTimer(), 1);
        QCOMPARE(panel.model.startCaption(), QStringLiteral("Start"));
        panel.clock.advance(5s);
        // Five seconds after the stop the reading is still held at the limit, 23:59:59.99 shown
        // without its hours, not at the 3 s overrun.
        QCOMPARE(panel.display(), QStringLiteral("59:59:99"));
        // Start from the limit begins a new run at zero instead of adding to it.
        panel.model.pressStart();
        panel.clock.advance(20ms);
        QCOMPARE(panel.display(), QStringLiteral("00:00:02"));
    }

    // The display steps once a full second has gone and the countdown ends at
    // the first tick with nothing left, however late that tick comes.
    void countdownStepsAndEnds() {
        Panel panel;
        panel.countdownOf(0, 0, 5);
        panel.model.pressStart();
        QCOMPARE(panel.display(), QStringLiteral("00:00:05"));
        QStringList steps;
        for (int i = 0; i < 4; ++i) {
            // Each tick is due one whole second after the last, counted from Start.
            QCOMPARE(panel.model.untilNextCountdownTick(), 1s);
            QCOMPARE(panel.nextCountdownTick(), Outcome::None);
            steps << panel.display();
        }
        QCOMPARE(steps, QStringList({"00:00:04", "00:00:03", "00:00:02", "00:00:01"}));
        // What is left is rounded up to whole seconds: 1 ms left still shows 00:00:01.
        panel.clock.advance(999ms);
        QCOMPARE(panel.model.countdownTick(), Outcome::None);
        QCOMPARE(panel.display(), QStringLiteral("00:00:01"));
        panel.clock.advance(1ms); // five seconds after Start
        QCOMPARE(panel.model.countdownTick(), Outcome::CountdownEnded);
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));
        QCOMPARE(panel.model.activeTimer(), 0);
        QVERIFY(!panel.model.anyRunning());
        QCOMPARE(panel.model.mode(), Mode::Countdown);

        panel.countdownOf(0, 0, 5);
        panel.model.pressStart();
        panel.clock.advance(3s);
        panel.model.countdownTick();
        panel.clock.advance(3s); // the window busy near the end
        // Six seconds after Start of a five-second countdown, one late tick is enough to end it.
        QCOMPARE(panel.model.countdownTick(), Outcome::CountdownEnded);
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));
    }

    void countdownOfNothingEndsAtItsFirstTick() {
        Panel panel;
        panel.model.chooseCountdown();
        panel.model.pressStart();
        QCOMPARE(panel.model.activeTimer(), 2);
        // Even with nothing set, the first tick comes a full second after Start, and only that
        // tick ends the countdown.
        QCOMPARE(panel.model.untilNextCountdownTick(), 1s);
        QCOMPARE(panel.nextCountdownTick(), Outcome::CountdownEnded);
        QCOMPARE(panel.model.activeTimer(), 0);
    }

    void fieldsWrapWithoutCarrying_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("step");
        QTest::addColumn<Fields>("before");
        QTest::addColumn<Fields>("after");
        QTest::newRow("hours down at 0")
            << Field::Hours << -1 << Fields{0, 7, 7} << Fields{23, 7, 7};
        QTest::newRow("hours up at 23") << Field::Hours << 1 << Fields{23, 7, 7} << Fields{0, 7, 7};
        QTest::newRow("hours up") << Field::Hours << 1 << Fields{22, 0, 0} << Fields{23, 0, 0};
        QTest::newRow("minutes down at 0")
            << Field::Minutes << -1 << Fields{1, 0, 1} << Fields{1, 59, 1};
        QTest::newRow("minutes up at 59")
            << Field::Minutes << 1 << Fields{1, 59, 1} << Fields{1, 0, 1};
        QTest::newRow("seconds up at 59")
            << Field::Seconds << 1 << Fields{0, 4, 59} << Fields{0, 4, 0};
        QTest::newRow("seconds down at 0")
            << Field::Seconds << -1 << Fields{0, 4, 0} << Fields{0, 4, 59};
        QTest::newRow("seconds down")
            << Field::Seconds << -1 << Fields{0, 4, 30} << Fields{0, 4, 29};
    }
    void fieldsWrapWithoutCarrying() {
        QFETCH(Field, field);
        QFETCH(int, step);
        QFETCH(Fields, before);
        QFETCH(Fields, after);
        QCOMPARE(stepped(before, field, step), after);
    }

    // A pause keeps what was left; the fields changed meanwhile are what
    // the resumed countdown counts down from.
    void pausedCountdownResumesFromItsFields() {
        Panel panel;
        panel.countdownOf(0, 11, 0);
        panel.model.pressStart();
        panel.clock.advance(30s);
        panel.model.countdownTick();
        QCOMPARE(panel.model.pressStart(), Outcome::None);
        // Pausing right on a tick, 30 s into 11 minutes, shows exactly the 10:30 left.
        QCOMPARE(panel.display(), QStringLiteral("00:10:30"));
        panel.model.stepField(Field::Minutes, 1);
        panel.model.stepField(Field::Minutes, 1);
        // Edits made while paused change what is left: two minute steps give 12:30.
        QCOMPARE(panel.display(), QStringLiteral("00:12:30"));
        panel.clock.advance(1min);
        panel.model.pressStart();
        // The minute spent paused costs nothing: Start resumes from 12:30 and the next tick, one
        // second on, shows 12:29.
        QCOMPARE(panel.display(), QStringLiteral("00:12:30"));
        QCOMPARE(panel.nextCountdownTick(), Outcome::None);
        QCOMPARE(panel.display(), QStringLiteral("00:12:29"));
    }

    // Reopening the panel shows a paused countdown as it was paused, and the
    // resumed countdown runs exactly what was left: pauses neither gain nor
    // lose time.
    void pausedCountdownKeepsItsRemainingTime() {
        Panel panel;
        panel.countdownOf(0, 1, 0);
        panel.model.pressStart();
        panel.clock.advance(10s);
        panel.model.countdownTick();
        panel.clock.advance(500ms);
        panel.model.pressStart(); // 49.5 s left
        // Half seconds round up: 49.5 s left shows as 50.
        QCOMPARE(panel.display(), QStringLiteral("00:00:50"));
        panel.clock.advance(30s);
        // open() after 30 s paused brings the countdown back in its own mode, with timer 2 still
        // active.
        QCOMPARE(panel.model.open(), Outcome::None);
        QCOMPARE(panel.model.mode(), Mode::Countdown);
        QCOMPARE(panel.model.activeTimer(), 2);
        QCOMPARE(panel.display(), QStringLiteral("00:00:50"));

        panel.model.pressStart();
        // The resumed countdown ticks on whole seconds left, so its first tick is due in 500 ms,
        // taking 49.5 s down to 49.
        QCOMPARE(panel.model.untilNextCountdownTick(), 500ms);
        QCOMPARE(panel.nextCountdownTick(), Outcome::None);
        QCOMPARE(panel.display(), QStringLiteral("00:00:49"));
        panel.clock.advance(48s);
        QCOMPARE(panel.model.countdownTick(), Outcome::None);
        panel.clock.advance(999ms);
        QCOMPARE(panel.model.countdownTick(), Outcome::None);
        panel.clock.advance(1ms);
        // The run now totals 10.5 + 0.5 + 48 + 1 = 60 s, exactly the minute set, so only this last
        // millisecond ends it.
        QCOMPARE(panel.model.countdownTick(), Outcome::CountdownEnded);
    }

    // A pause that comes after the time ran out but before its tick ends the
    // countdown then and there.
    void pauseAfterTheEndEndsTheCountdown() {
        Panel panel;
        panel.countdownOf(0, 0, 2);
        panel.model.pressStart();
        panel.clock.advance(2s);
        // With nothing left, Start pressed as a pause reports the end itself, before any tick.
        QCOMPARE(panel.model.pressStart(), Outcome::CountdownEnded);
        QCOMPARE(panel.model.activeTimer(), 0);
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));
    }

    // The states of the panel: the active timer, Start's caption and the
    // buttons usable. Neither mode can be chosen while a timer runs, not
    // even the running one's.
    void statesOfThePanel_data() {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("activeTimer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("buttonsEnabled");
        QTest::newRow("idle") << "" << 0 << "Start" << true;
        QTest::newRow("stopwatch running") << "S" << 1 << "Zastavit" << false;
        QTest::newRow("stopwatch paused") << "SS" << 1 << "Start" << true;
        QTest::newRow("stopwatch reset") << "SSR" << 0 << "Start" << true;
        QTest::newRow("countdown idle") << "O" << 0 << "Start" << true;
        QTest::newRow("countdown running") << "OS" << 2 << "Zastavit" << false;
        QTest::newRow("countdown paused") << "OSS" << 2 << "Start" << true;
        QTest::newRow("countdown reset") << "OSSR" << 0 << "Start" << true;
    }
    void statesOfThePanel() {
        QFETCH(QString, presses);
        QFETCH(int, activeTimer);
        QFETCH(QString, caption);
        QFETCH(bool, buttonsEnabled);
        Panel panel;
        // Each character is one press: S presses Start, R presses Reset, anything else sets a
        // five-minute countdown; a second passes after each, so a paused timer has run before it
        // is paused.
        for (const QChar press : presses) {
            if (press == QLatin1Char('S')) {
                panel.model.pressStart();
            } else if (press == QLatin1Char('R')) {
                panel.model.pressReset();
            } else {
                panel.countdownOf(0, 5, 0);
            }
            panel.clock.advance(1s);
        }
        QCOMPARE(panel.model.activeTimer(), activeTimer);
        QCOMPARE(panel.model.startCaption(), caption);
        // The three buttons share one expected state in every row.
        for (const Button button : {Button::Stopky, Button::Odpocet, Button::Reset})
            QCOMPARE(panel.model.enabled(button), buttonsEnabled);
    }

    // Choosing a mode gives up what was paused in either mode.
    void modesDiscardWhatWasPaused() {
        Panel panel;
        panel.model.pressStart();
        panel.clock.advance(3s);
        panel.model.pressStart();
        panel.model.chooseCountdown();
        // Choosing countdown drops the stopwatch paused at 3 s: no timer is active and zeros show.
        QCOMPARE(panel.model.activeTimer(), 0);
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));
        panel.model.chooseStopwatch();
        // Choosing stopwatch again does not bring the banked 3 s back.
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));

        panel.countdownOf(0, 5, 0);
        panel.model.pressStart();
        panel.clock.advance(3s);
        panel.model.pressStart();
        panel.model.chooseStopwatch();
        panel.model.chooseCountdown();
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));
        panel.model.pressStart(); // a countdown of nothing, not the paused one
        // Ending at the first tick shows the paused 4:57 is gone.
        QCOMPARE(panel.nextCountdownTick(), Outcome::CountdownEnded);
    }

    // Opening the panel: a running or paused timer shows in its own mode,
    // anything else comes up as a zeroed stopwatch.
    void openingThePanel() {
        Panel panel;
        panel.model.pressStart();
        panel.clock.advance(2s);
        QCOMPARE(panel.model.open(), Outcome::None);
        QCOMPARE(panel.model.mode(), Mode::Stopwatch);
        QVERIFY(panel.model.stopwatchRunning());
        // open() leaves a running stopwatch running and shows its 2 s.
        QCOMPARE(panel.display(), QStringLiteral("00:02:00"));

        panel.model.pressStart();
        panel.model.pressReset();
        panel.countdownOf(0, 0, 3);
        panel.model.pressStart();
        panel.clock.advance(1500ms); // its tick not yet come
        QCOMPARE(panel.model.open(), Outcome::None);
        QCOMPARE(panel.model.mode(), Mode::Countdown);
        // 1.5 s into 3 s leaves 1.5 s, which shows rounded up as 2.
        QCOMPARE(panel.display(), QStringLiteral("00:00:02"));
        panel.clock.advance(2s);
        // Opened once the time is up, open() reports the countdown's end itself.
        QCOMPARE(panel.model.open(), Outcome::CountdownEnded);

        panel.countdownOf(0, 7, 0); // set, never started
        panel.model.open();
        // A countdown only set, never started, is not restored: open() shows the stopwatch, and
        // choosing countdown again shows zeros.
        QCOMPARE(panel.model.mode(), Mode::Stopwatch);
        panel.model.chooseCountdown();
        QCOMPARE(panel.display(), QStringLiteral("00:00:00"));
    }
};

// No widgets are built here, so the test runs without a QApplication.
QTEST_APPLESS_MAIN(TestTimers)
#include "test_timers.moc"

#pragma once

#include "core/MonotonicClock.h"
#include "timers/Countdown.h"
#include "timers/Stopwatch.h"

#include <QString>

#include <array>

// The stopwatch and countdown panel without its widgets: one display, one
// Start and one Vynulovat shared by the two modes, and which buttons may be
// pressed in each state. Every reading comes from the monotonic clock.
namespace timers {

enum class Mode { Stopwatch, Countdown };

// What the six digit positions show: minutes, seconds and hundredths of the
// stopwatch, or hours, minutes and seconds of the countdown.
using Digits = std::array<int, 6>;
Digits stopwatchDigits(Duration reading);
Digits countdownDigits(const Fields& fields);

// The buttons that a running timer disables.
enum class Button { Stopky, Odpocet, Reset };

// What a press or a tick did beyond what the display shows.
enum class Outcome {
    None,
    CountdownEnded, // rings when "Zvuk" is checked
    StopwatchLimit, // the stopwatch reached 23:59:59.99 and stopped
};

class TimersModel {
public:
    explicit TimersModel(const MonotonicClock& clock_) : watch(clock_), countdown(clock_) {}

    // Opening the panel: a started timer (running or paused) shows in its own
    // mode with its reading; with none started the panel comes up as a zeroed
    // stopwatch. A paused countdown shows the time it was paused at.
    Outcome open();
    // "Stopky" and "Odpočet": that mode, zeroed; whatever was paused in either
    // mode is given up.
    void chooseStopwatch();
    void chooseCountdown();
    // "Start": starts, pauses or resumes the timer of the mode shown.
    Outcome pressStart();
    // "Vynulovat": the mode's timer back to zero; usable while nothing runs.
    void pressReset();
    // A field's + or -.
    void stepField(Field field, int step);

    // The stopwatch's tick (every 10 ms while it runs) and the countdown's
    // (whenever its display changes while it runs).
    Outcome stopwatchTick();
    Outcome countdownTick();
    Duration untilNextCountdownTick() const { return countdown.untilNextStep(); }

    Mode mode() const { return shown; }
    // 0 none, 1 the stopwatch, 2 the countdown: the timer started and not yet
    // reset, switched away from or ended, also while it is paused.
    int activeTimer() const { return active; }
    bool stopwatchRunning() const { return watch.running(); }
    bool countdownRunning() const { return countdown.running(); }
    bool anyRunning() const { return watch.running() || countdown.running(); }
    QString startCaption() const;
    bool enabled(Button button) const;

    Digits digits() const;
    Duration stopwatchReading() const { return watch.reading(); }
    const Fields& countdownFields() const { return countdown.fields(); }

private:
    Outcome endedIf(bool ended);

    Stopwatch watch;
    Countdown countdown;
    Mode shown = Mode::Stopwatch;
    int active = 0;
};

} // namespace timers

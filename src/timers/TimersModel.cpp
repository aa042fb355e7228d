#include "timers/TimersModel.h"

#include <chrono>

namespace timers {

namespace {

Digits pairs(int left, int middle, int right) {
    return {left / 10, left % 10, middle / 10, middle % 10, right / 10, right % 10};
}

} // namespace

Digits stopwatchDigits(Duration reading) {
    using namespace std::chrono;
    const auto hundredths = duration_cast<duration<long long, std::centi>>(reading).count();
    // The hours are not shown: after each full hour the display starts again
    // at 00:00.00.
    return pairs(static_cast<int>(hundredths / 6000 % 60), static_cast<int>(hundredths / 100 % 60),
                 static_cast<int>(hundredths % 100));
}

Digits countdownDigits(const Fields& fields) {
    return pairs(fields.hours, fields.minutes, fields.seconds);
}

Outcome TimersModel::open() {
    switch (active) {
    case 1:
        shown = Mode::Stopwatch;
        return Outcome::None;
    case 2:
        shown = Mode::Countdown;
        // Catches the display up at once; a paused countdown stays as paused.
        return countdownTick();
    default:
        watch.reset();
        countdown.clear();
        shown = Mode::Stopwatch;
        return Outcome::None;
    }
}

void TimersModel::chooseStopwatch() {
    if (anyRunning())
        return;
    active = 0;
    shown = Mode::Stopwatch;
    watch.reset();
    countdown.clear();
}

void TimersModel::chooseCountdown() {
    if (anyRunning())
        return;
    active = 0;
    shown = Mode::Countdown;
    watch.reset();
    countdown.clear();
}

Outcome TimersModel::pressStart() {
    if (shown == Mode::Stopwatch) {
        active = 1;
        if (watch.running())
            watch.pause();
        else
            watch.start();
        return Outcome::None;
    }
    active = 2;
    if (!countdown.running()) {
        countdown.start();
        return Outcome::None;
    }
    return endedIf(countdown.pause());
}

void TimersModel::pressReset() {
    if (anyRunning())
        return;
    active = 0;
    if (shown == Mode::Stopwatch)
        watch.reset();
    else
        countdown.clear();
}

void TimersModel::stepField(Field field, int step) {
    if (shown == Mode::Countdown)
        countdown.stepField(field, step);
}

Outcome TimersModel::stopwatchTick() {
    return watch.stopAtLimit() ? Outcome::StopwatchLimit : Outcome::None;
}

Outcome TimersModel::countdownTick() {
    return endedIf(countdown.step());
}

Outcome TimersModel::endedIf(bool ended) {
    if (!ended)
        return Outcome::None;
    active = 0;
    return Outcome::CountdownEnded;
}

QString TimersModel::startCaption() const {
    return anyRunning() ? QStringLiteral("Zastavit") : QStringLiteral("Start");
}

bool TimersModel::enabled(Button) const {
    // While a timer runs neither mode can be chosen, not even its own (which
    // would zero the display under it), and Vynulovat waits for the pause.
    return !anyRunning();
}

Digits TimersModel::digits() const {
    return shown == Mode::Stopwatch ? stopwatchDigits(watch.reading())
                                    : countdownDigits(countdown.fields());
}

} // namespace timers

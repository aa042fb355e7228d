/*
 * Keeps the countdown as the time `left` at its last start, pause or field change, plus the clock
 * time `startedAt`. While it runs, remaining() subtracts the clock time elapsed since the start,
 * and step() turns the result into the fields shown. pause() folds the elapsed time into `left`. A
 * field change while stopped rewrites `left` from the fields.
 */
#include "timers/Countdown.h"

#include <algorithm>
#include <chrono>

namespace timers {

namespace {

using std::chrono::seconds;

int wrapped(int value, int step, int count) {
    // Adding count keeps a negative sum in range: stepping 0 by -1 within 60 gives -1 % 60 = -1,
    // then (-1 + 60) % 60 = 59.
    return ((value + step) % count + count) % count;
}

Duration durationOf(const Fields& fields) {
    return std::chrono::hours(fields.hours) + std::chrono::minutes(fields.minutes) +
           seconds(fields.seconds);
}

// Whole seconds, rounded up: 4.1 s left shows as 00:00:05, as the display
// changes to 00:00:04 only once a full second has run since the start.
Fields fieldsOf(Duration remaining) {
    const auto total = std::chrono::ceil<seconds>(remaining).count();
    return Fields{static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
                  static_cast<int>(total % 60)};
}

} // namespace

Fields stepped(Fields fields, Field field, int step) {
    switch (field) {
    case Field::Hours:
        fields.hours = wrapped(fields.hours, step, 24);
        break;
    case Field::Minutes:
        fields.minutes = wrapped(fields.minutes, step, 60);
        break;
    case Field::Seconds:
        fields.seconds = wrapped(fields.seconds, step, 60);
        break;
    }
    return fields;
}

void Countdown::stepField(Field field, int step) {
    shown = stepped(shown, field, step);
    if (!isRunning)
        left = durationOf(shown);
}

void Countdown::clear() {
    isRunning = false;
    shown = Fields{};
    left = Duration{0};
}

void Countdown::start() {
    if (isRunning)
        return;
    startedAt = clock->now();
    isRunning = true;
}

bool Countdown::pause() {
    if (!isRunning)
        return false;
    // A countdown that has already run out ends here instead of pausing with nothing left.
    if (step())
        return true;
    left = remaining();
    isRunning = false;
    return false;
}

bool Countdown::step() {
    if (!isRunning)
        return false;
    const Duration now = remaining();
    if (now > Duration{0}) {
        shown = fieldsOf(now);
        return false;
    }
    clear();
    return true;
}

Duration Countdown::untilNextStep() const {
    if (left <= Duration{0})
        return std::max(Duration{0}, startedAt + seconds(1) - clock->now());
    const Duration now = remaining();
    if (now <= Duration{0})
        return Duration{0};
    // The fraction above a whole second is the wait. With 4.3 s left, showing 5, the wait is 0.3
    // s, after which 4.0 s shows 4. With exactly 4.0 s left, the wait is a full second.
    const Duration toWholeSecond = now % seconds(1);
    return toWholeSecond == Duration{0} ? seconds(1) : toWholeSecond;
}

Duration Countdown::remaining() const {
    return isRunning ? left - (clock->now() - startedAt) : left;
}

} // namespace timers

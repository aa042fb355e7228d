#pragma once

#include "core/MonotonicClock.h"

namespace timers {

using Duration = MonotonicClock::Duration;

// The countdown's three fields, as its + and - buttons set them and its
// display shows them.
struct Fields {
    int hours = 0;   // 0 … 23
    int minutes = 0; // 0 … 59
    int seconds = 0; // 0 … 59
    friend bool operator==(const Fields&, const Fields&) = default;
};

enum class Field { Hours, Minutes, Seconds };

// One + (step 1) or - (step -1) on a field: it wraps within its own range
// (hours 23 → 0, minutes 0 → 59) and never carries into its neighbour.
Fields stepped(Fields fields, Field field, int step);

// A countdown on the monotonic clock. While it runs, its fields show the time
// remaining in whole seconds, rounded up, renewed at each step(); it ends at
// the first step at which nothing remains. A pause keeps the remaining time
// to the nanosecond, so pausing and resuming neither gains nor loses time;
// changing a field while paused or idle sets the remaining time to the fields.
class Countdown {
public:
    explicit Countdown(const MonotonicClock& clock_) : clock(&clock_) {}

    const Fields& fields() const { return shown; }
    bool running() const { return isRunning; }

    // A + or - button. While the countdown runs the change shows until the
    // next step replaces it.
    void stepField(Field field, int step);
    // Back to 00:00:00, not running.
    void clear();

    void start();
    // Returns true when the countdown had already run out: it has then ended.
    bool pause();
    // Renews the fields from the clock; returns true when the countdown ends
    // here (the fields are then 00:00:00 and it no longer runs).
    bool step();

    // How long from now until the remaining time crosses its next whole
    // second, when the next step has something new to show. A countdown
    // started at 00:00:00 ends at its first step, a second after its start.
    Duration untilNextStep() const;

private:
    Duration remaining() const;

    const MonotonicClock* clock;
    Fields shown;
    bool isRunning = false;
    // The time remaining at the last start, pause or change of a field.
    Duration left{0};
    Duration startedAt{0};
};

} // namespace timers

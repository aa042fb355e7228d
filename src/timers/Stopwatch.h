#pragma once

#include "core/MonotonicClock.h"

#include <chrono>

namespace timers {

using Duration = MonotonicClock::Duration;

// A stopwatch on the monotonic clock: each run between a start and a pause is
// added to the time banked before it, to the nanosecond. Readings never come
// from the wall clock, so changing the system time does not move them.
class Stopwatch {
public:
    // The longest reading, 23:59:59.99. A stopwatch that reaches it stops
    // there, as a paused one; the next start begins again from zero.
    static constexpr Duration kLimit = std::chrono::hours(24) - std::chrono::milliseconds(10);

    explicit Stopwatch(const MonotonicClock& clock_) : clock(&clock_) {}

    bool running() const { return isRunning; }
    // Starts from zero or resumes from the time banked.
    void start();
    // Banks the time run since the last start.
    void pause();
    void reset();
    // Stops at the limit when the reading has reached it; returns whether it
    // did.
    bool stopAtLimit();

    // The time run so far, at most kLimit.
    Duration reading() const;

private:
    const MonotonicClock* clock;
    bool isRunning = false;
    Duration banked{0};
    Duration startedAt{0};
};

} // namespace timers

#pragma once

#include <chrono>

// Durations are measured on a MonotonicClock, never as differences of wall-clock
// times: a change of the system clock (daylight saving, a time sync, the user)
// must not make a running stopwatch or countdown jump. The clock keeps counting
// while the computer sleeps, so a countdown across a suspend still ends on time.
class MonotonicClock {
public:
    using Duration = std::chrono::nanoseconds;
    virtual ~MonotonicClock() = default;
    // Time since an origin that stays fixed while the program runs.
    virtual Duration now() const = 0;
};

// The system's boot-time clock (CLOCK_BOOTTIME): monotonic, and counting the
// time spent suspended, which the plain monotonic clock leaves out.
class BootTimeClock final : public MonotonicClock {
public:
    Duration now() const override;
};

// The clock of the running program, for code that is not handed one.
const MonotonicClock& bootTimeClock();

// A clock that stands still until a test moves it on.
class ManualMonotonicClock final : public MonotonicClock {
public:
    Duration now() const override { return current; }
    void advance(Duration step) { current += step; }

private:
    // Far from zero, so that code taking an instant for a duration shows up.
    Duration current = std::chrono::hours(100);
};

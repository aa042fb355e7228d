/*
 * Adds each run to `banked` at its pause, adds the current run on each reading, and caps every
 * reading at kLimit.
 */
#include "timers/Stopwatch.h"

#include <algorithm>

namespace timers {

void Stopwatch::start() {
    if (isRunning)
        return;
    if (banked >= kLimit)
        banked = Duration{0};
    startedAt = clock->now();
    isRunning = true;
}

void Stopwatch::pause() {
    if (!isRunning)
        return;
    // reading() already caps at kLimit, so `banked` never exceeds it.
    banked = reading();
    isRunning = false;
}

void Stopwatch::reset() {
    isRunning = false;
    banked = Duration{0};
}

bool Stopwatch::stopAtLimit() {
    if (!isRunning || reading() < kLimit)
        return false;
    pause();
    return true;
}

Duration Stopwatch::reading() const {
    const Duration run = isRunning ? clock->now() - startedAt : Duration{0};
    return std::min(banked + run, kLimit);
}

} // namespace timers

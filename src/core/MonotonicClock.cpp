#include "core/MonotonicClock.h"

#include <ctime>

MonotonicClock::Duration BootTimeClock::now() const {
    timespec now{};
    // Cannot fail for a clock the kernel has had since Linux 2.6.39.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

const MonotonicClock& bootTimeClock() {
    static const BootTimeClock clock;
    return clock;
}

#include "radioengine/PulseLoop.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

namespace radio::pulseloop {

LoopLock::LoopLock(pa_threaded_mainloop* loop_) : loop(loop_) {
    pa_threaded_mainloop_lock(loop);
}

LoopLock::~LoopLock() {
    pa_threaded_mainloop_unlock(loop);
}

void signal(pa_threaded_mainloop* loop) {
    pa_threaded_mainloop_signal(loop, 0);
}

Alarm::Alarm(pa_threaded_mainloop* loop_, pa_context* context,
             std::chrono::steady_clock::time_point deadline)
    : loop(loop_) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        hasRung = true;
        return;
    }
    // The loop's real-time clock is the monotonic clock, as steady_clock is;
    // the flag, not a second look at the clock, tells that the time is up.
    const auto micros = std::chrono::ceil<std::chrono::microseconds>(left).count();
    event = pa_context_rttime_new(
        context, pa_rtclock_now() + static_cast<pa_usec_t>(micros),
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
            auto* alarm = static_cast<Alarm*>(self);
            alarm->hasRung = true;
            signal(alarm->loop);
        },
        this);
    if (!event)
        hasRung = true; // no timer: never wait without one
}

Alarm::~Alarm() {
    if (event)
        pa_threaded_mainloop_get_api(loop)->time_free(event);
}

} // namespace radio::pulseloop

#pragma once

#include <chrono>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_time_event;

namespace radio::pulseloop {

// Holds the main loop's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop);
    ~LoopLock();
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop;
};

// Wakes every thread waiting on the loop. Called with the loop locked.
void signal(pa_threaded_mainloop* loop);

// A deadline for waits on the loop: pa_threaded_mainloop_wait() has no
// timeout of its own, so the alarm wakes the waiting threads when the
// deadline passes, and rang() then tells them to stop waiting. Create and
// destroy it with the loop locked; the context only lends its timer.
class Alarm {
public:
    Alarm(pa_threaded_mainloop* loop, pa_context* context,
          std::chrono::steady_clock::time_point deadline);
    ~Alarm();
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    bool rang() const { return hasRung; }

private:
    pa_threaded_mainloop* loop;
    pa_time_event* event = nullptr;
    bool hasRung = false;
};

} // namespace radio::pulseloop

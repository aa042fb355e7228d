#pragma once

#include "core/Clock.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// A once-a-second timer that fires just after each second boundary of the
// wall clock, so that the clock face changes and reminders fire within a few
// milliseconds of the real minute instead of up to a second late. It realigns
// itself at every tick, so clock changes and timer drift never accumulate.
class AlignedTicker : public QObject {
    Q_OBJECT
public:
    // How long after the boundary a tick fires: enough that a timer firing a
    // little early still lands in the new second.
    static constexpr std::chrono::milliseconds kLead{8};

    AlignedTicker(const Clock& clock, QObject* parent = nullptr);

    void start();
    void stop() { timer.stop(); }
    bool isActive() const { return timer.isActive(); }

    // Delay from `now` to the next tick.
    static std::chrono::milliseconds delayUntilNextTick(const QTime& now);

    // Whether the timer, waking at `now`, woke before the boundary it was set
    // for (timers may fire a little early, and the wall clock may be slewed or
    // stepped back). Ticking then would show the old second and tick again
    // moments later, blinking the separators twice; the tick waits instead.
    static bool wokeBeforeItsBoundary(const QTime& now);

Q_SIGNALS:
    void tick();

private:
    void scheduleNext();

    const Clock& clock;
    QTimer timer;
};

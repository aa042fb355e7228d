#include "app/AlignedTicker.h"

using namespace std::chrono_literals;

AlignedTicker::AlignedTicker(const Clock& clock_, QObject* parent)
    : QObject(parent), clock(clock_) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this] {
        const bool early = wokeBeforeItsBoundary(clock.now().time());
        scheduleNext();
        if (!early)
            Q_EMIT tick();
    });
}

void AlignedTicker::start() {
    scheduleNext();
}

std::chrono::milliseconds AlignedTicker::delayUntilNextTick(const QTime& now) {
    return 1000ms - std::chrono::milliseconds(now.msec()) + kLead;
}

bool AlignedTicker::wokeBeforeItsBoundary(const QTime& now) {
    // A tick due just after a boundary that finds itself in the second half
    // of a second is early, not half a second late.
    return now.msec() >= 500;
}

void AlignedTicker::scheduleNext() {
    timer.start(delayUntilNextTick(clock.now().time()));
}

#include "app/AlignedTicker.h"

using namespace std::chrono_literals;

AlignedTicker::AlignedTicker(const Clock& clock_, QObject* parent)
    : QObject(parent), clock(clock_) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this] {
        scheduleNext();
        Q_EMIT tick();
    });
}

void AlignedTicker::start() {
    scheduleNext();
}

std::chrono::milliseconds AlignedTicker::delayUntilNextTick(const QTime& now) {
    return 1000ms - std::chrono::milliseconds(now.msec()) + kLead;
}

void AlignedTicker::scheduleNext() {
    timer.start(delayUntilNextTick(clock.now().time()));
}

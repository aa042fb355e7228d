/*
 * Keeps every registered timer in a map keyed by Qt's timer id, each with a due time on a private
 * millisecond count that only advance() moves forward. processEvents() delivers posted events but
 * never fires a timer and never waits, so tests decide exactly when each timer runs.
 */
#include "app/ManualTimers.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>

// Fires due timers one at a time, earliest first, until none falls within the step. Example: a 300
// ms repeating timer registered at 0 and advance(1000) fires at 300, 600 and 900, and then the
// count rests at 1000.
void ManualTimers::advance(std::chrono::milliseconds step) {
    const qint64 until = now + step.count();
    for (;;) {
        // A linear scan over all timers. Equal due times fire in ascending id order, since
        // min_element keeps the first minimum of the id-ordered map.
        const auto next =
            std::min_element(timers.begin(), timers.end(), [](const auto& a, const auto& b) {
                return a.second.due < b.second.due;
            });
        if (next == timers.end() || next->second.due > until)
            break;
        // Set before sending, so a timer started inside the handler counts from the firing moment
        // and can still fire within this step.
        now = next->second.due;
        const int id = next->first;
        const std::uint64_t serial = next->second.serial;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(next->second.object, &event);
        // A repeating timer runs on; one stopped or started anew meanwhile
        // is already where it belongs.
        const auto fired = timers.find(id);
        if (fired != timers.end() && fired->second.serial == serial)
            fired->second.due += std::max<qint64>(fired->second.interval, 1);
        QCoreApplication::sendPostedEvents();
    }
    now = until;
}

qint64 ManualTimers::untilNextMs() const {
    if (timers.empty())
        return -1;
    qint64 due = timers.begin()->second.due;
    for (const auto& [id, timer] : timers)
        due = std::min(due, timer.due);
    return due - now;
}

bool ManualTimers::processEvents(QEventLoop::ProcessEventsFlags) {
    Q_EMIT awake();
    QCoreApplication::sendPostedEvents();
    // Timers fire only in advance(): waiting here for one would wait forever.
    return false;
}

void ManualTimers::registerSocketNotifier(QSocketNotifier*) {
    qFatal("ManualTimers watches no sockets: this test cannot use them");
}

void ManualTimers::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                 QObject* object) {
    // Registering an id again replaces the old entry and takes a fresh serial.
    timers[timerId] = Timer{interval, timerType, object, now + interval, ++lastSerial};
}

bool ManualTimers::unregisterTimer(int timerId) {
    return timers.erase(timerId) > 0;
}

bool ManualTimers::unregisterTimers(QObject* object) {
    return std::erase_if(timers,
                         [object](const auto& entry) { return entry.second.object == object; }) > 0;
}

QList<QAbstractEventDispatcher::TimerInfo> ManualTimers::registeredTimers(QObject* object) const {
    QList<TimerInfo> found;
    for (const auto& [id, timer] : timers) {
        if (timer.object == object)
            found.append(TimerInfo(id, static_cast<int>(timer.interval), timer.type));
    }
    return found;
}

int ManualTimers::remainingTime(int timerId) {
    const auto timer = timers.find(timerId);
    return timer == timers.end() ? -1 : static_cast<int>(timer->second.due - now);
}

#pragma once

#include <QAbstractEventDispatcher>

#include <chrono>
#include <cstdint>
#include <map>

// The main thread's event dispatcher for tests whose timers run on test time
// instead of the real clock: no timer fires until the test moves time on with
// advance(), and then each one due by then fires, in order. Set it with
// QCoreApplication::setEventDispatcher() before the application object is
// created; the thread then owns it. It watches no sockets, and an event loop
// run on it never waits.
class ManualTimers final : public QAbstractEventDispatcher {
public:
    void advance(std::chrono::milliseconds step);
    // Milliseconds until the next timer fires, or -1 while none runs.
    qint64 untilNextMs() const;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier* notifier) override;
    void unregisterSocketNotifier(QSocketNotifier*) override {}
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                       QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override {}
    void interrupt() override {}

private:
    struct Timer {
        qint64 interval = 0;
        Qt::TimerType type = Qt::CoarseTimer;
        QObject* object = nullptr;
        qint64 due = 0;
        // Told apart from a later timer that Qt gives the same id.
        std::uint64_t serial = 0;
    };
    std::map<int, Timer> timers;
    qint64 now = 0;
    std::uint64_t lastSerial = 0;
};

#include "radioengine/StreamReporter.h"

#include <QMetaObject>
#include <QThread>

namespace radio {

StreamReporter::StreamReporter(QObject* parent) : QObject(parent) {}

void StreamReporter::report(int code, qint64 number, const QString& text, StillWanted stillWanted) {
    if (QThread::currentThread() == thread()) {
        if (!isClosed() && (!stillWanted || stillWanted()))
            Q_EMIT streamInfo(code, number, text);
        return;
    }
    std::unique_lock lock(mutex);
    if (closed)
        return;
    const std::uint64_t serial = ++lastSent;
    // The report itself travels in our own queue, under our own lock; Qt only
    // carries the nudge to take it. (Qt's locks are invisible to race
    // checkers, so data handed over inside a queued call looks unguarded.)
    pending.push_back({serial, code, number, text, std::move(stillWanted)});
    QMetaObject::invokeMethod(this, "deliverNext", Qt::QueuedConnection);
    handled.wait(lock, [&] { return closed || finished.contains(serial); });
    finished.erase(serial);
}

void StreamReporter::deliverNext() {
    Pending next;
    {
        std::lock_guard lock(mutex);
        if (pending.empty())
            return;
        next = std::move(pending.front());
        pending.pop_front();
    }
    if (!isClosed() && (!next.stillWanted || next.stillWanted()))
        Q_EMIT streamInfo(next.code, next.number, next.text);
    std::lock_guard lock(mutex);
    // Marked one by one: a report handled inside another's message box (a
    // nested event loop) must not release the one whose box is still open.
    if (!closed)
        finished.insert(next.serial);
    handled.notify_all();
}

void StreamReporter::close() {
    std::lock_guard lock(mutex);
    closed = true;
    handled.notify_all();
}

bool StreamReporter::isClosed() const {
    std::lock_guard lock(mutex);
    return closed;
}

} // namespace radio

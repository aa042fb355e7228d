#include "radio/StreamReporter.h"

#include <QMetaObject>
#include <QThread>

namespace radio {

StreamReporter::StreamReporter(QObject* parent) : QObject(parent) {}

void StreamReporter::report(int code, qint64 number, const QString& text) {
    if (QThread::currentThread() == thread()) {
        if (!isClosed())
            Q_EMIT streamInfo(code, number, text);
        return;
    }
    std::unique_lock lock(mutex);
    if (closed)
        return;
    const std::uint64_t serial = ++lastSent;
    QMetaObject::invokeMethod(
        this, [this, serial, code, number, text] { deliver(serial, code, number, text); },
        Qt::QueuedConnection);
    handled.wait(lock, [&] { return closed || finished.contains(serial); });
    finished.erase(serial);
}

void StreamReporter::deliver(std::uint64_t serial, int code, qint64 number, const QString& text) {
    if (!isClosed())
        Q_EMIT streamInfo(code, number, text);
    std::lock_guard lock(mutex);
    // Marked one by one: a report handled inside another's message box (a
    // nested event loop) must not release the one whose box is still open.
    if (!closed)
        finished.insert(serial);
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

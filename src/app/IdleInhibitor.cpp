/*
 * Holds a logind idle lock as a file descriptor, driven by setWanted. A request first reaches the
 * system bus in the background, then sends Inhibit asynchronously. The requesting flag keeps a
 * second request from starting while one is pending. The reply's descriptor is kept only if the
 * lock is still wanted, and releasing it clears the descriptor and reports the change through
 * heldChanged.
 */
#include "app/IdleInhibitor.h"

#include "app/BusInBackground.h"
#include "core/ProgramName.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <cstdio>

namespace {

void logFailure(const QString& why) {
    std::fprintf(stderr, "velotamix: no lock against idle suspend: %s\n", qPrintable(why));
}

} // namespace

IdleInhibitor::IdleInhibitor(QObject* parent) : QObject(parent) {}

IdleInhibitor::~IdleInhibitor() = default;

void IdleInhibitor::setWanted(bool wanted_) {
    wanted = wanted_;
    // Switching off does not cancel a pending request; take drops its late descriptor instead.
    if (!wanted)
        release();
    else if (!isHeld() && !requesting)
        request();
}

void IdleInhibitor::request() {
    requesting = true;
    withBusInBackground(QDBusConnection::SystemBus, this, [this](QDBusConnection bus) {
        if (!bus.isConnected()) {
            requesting = false;
            logFailure(QStringLiteral("no system bus"));
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << QStringLiteral("idle") << programName << QStringLiteral("Hraje rádio")
             << QStringLiteral("block");
        // The watcher is parented to the inhibitor, so it goes with the object if the reply never
        // comes; the connection's context does the same for the handler.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    requesting = false;
                    // The Inhibit reply carries one file descriptor, which is the lock itself.
                    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                    if (reply.isError()) {
                        logFailure(reply.error().message());
                        return;
                    }
                    take(reply.value());
                });
    });
}

void IdleInhibitor::take(QDBusUnixFileDescriptor descriptor) {
    // Switched off meanwhile: the descriptor closes as it goes out of scope.
    if (!wanted || !descriptor.isValid())
        return;
    lock = std::move(descriptor);
    Q_EMIT heldChanged(true);
}

void IdleInhibitor::release() {
    if (!isHeld())
        return;
    // The last copy of the descriptor closes it, and logind drops the lock.
    lock = QDBusUnixFileDescriptor();
    Q_EMIT heldChanged(false);
}

#include "app/IdleInhibitor.h"

#include "core/ProgramName.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QThreadPool>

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
    if (!wanted)
        release();
    else if (!isHeld() && !requesting)
        request();
}

void IdleInhibitor::request() {
    requesting = true;
    // The first use of the system bus waits for the bus's greeting: that
    // wait happens on a pool thread, and the call itself is asynchronous.
    QPointer<IdleInhibitor> self(this);
    QThreadPool::globalInstance()->start([self] {
        QDBusConnection bus = QDBusConnection::systemBus();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, bus] {
            if (!self)
                return;
            if (!bus.isConnected()) {
                self->requesting = false;
                logFailure(QStringLiteral("no system bus"));
                return;
            }
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
            call << QStringLiteral("idle") << programName << QStringLiteral("Hraje rádio")
                 << QStringLiteral("block");
            auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), self);
            connect(watcher, &QDBusPendingCallWatcher::finished, self,
                    [self](QDBusPendingCallWatcher* finished) {
                        finished->deleteLater();
                        self->requesting = false;
                        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                        if (reply.isError()) {
                            logFailure(reply.error().message());
                            return;
                        }
                        self->take(reply.value());
                    });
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

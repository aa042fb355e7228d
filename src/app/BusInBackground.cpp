#include "app/BusInBackground.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

void withBusInBackground(QDBusConnection::BusType type, QObject* context,
                         std::function<void(QDBusConnection)> then) {
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([type, guard, then = std::move(then)] {
        QDBusConnection bus = type == QDBusConnection::SystemBus ? QDBusConnection::systemBus()
                                                                 : QDBusConnection::sessionBus();
        // Through the application object, which outlives the context; the
        // window thread then finds whether the context is still there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, bus, then] {
            if (guard)
                then(bus);
        });
    });
}

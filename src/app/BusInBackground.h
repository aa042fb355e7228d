#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>

// Reaches a message bus without the window thread waiting: the first use of a
// bus waits for the bus's greeting, so the connection is made on a pool
// thread, and `then` runs on the application's (the window's) thread with it,
// connected or not, unless `context` has gone meanwhile.
void withBusInBackground(QDBusConnection::BusType bus, QObject* context,
                         std::function<void(QDBusConnection)> then);

/*
 * Keeps the program to one process per user with a lock file and a local socket in the runtime
 * folder. becomePrimary takes the lock without waiting and, on success, listens on the socket. A
 * later start calls askPrimaryToRestore, which sends "restore\n" and waits for "ok\n". answer
 * reads each client's line, emits restoreRequested for "restore\n", and replies before
 * disconnecting.
 */
#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
const QByteArray kRestore = "restore\n";
const QByteArray kDone = "ok\n";
} // namespace

SingleInstance::SingleInstance(QString runtimeFolder, QObject* parent)
    : QObject(parent), lockPath(runtimeFolder + QStringLiteral("/Velotamix.lock")),
      socketPath(runtimeFolder + QStringLiteral("/Velotamix")) {
    // The folder must exist before the lock file can be created in it.
    QDir().mkpath(runtimeFolder);
    connect(&server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultRuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Where no runtime location exists, the temp folder is used with the user's name appended, so
    // users do not share a lock.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/velotamix-") + qEnvironmentVariable("USER");
    return folder;
}

bool SingleInstance::becomePrimary() {
    lock = std::make_unique<QLockFile>(lockPath);
    // Only a lock whose owner is no longer running counts as stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // A lock held by another process leaves `lock` empty.
        lock.reset();
        return false;
    }
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // The second call removes the socket file again before it listens once more.
    if (!listen() && !listen())
        qWarning("Velotamix cannot listen on %s (%s); starting it again will not bring this "
                 "window to the front",
                 qPrintable(socketPath), qPrintable(server.errorString()));
    return true;
}

bool SingleInstance::listen() {
    // We own the lock, so any socket file left here belongs to a dead process.
    QLocalServer::removeServer(socketPath);
    return server.listen(socketPath);
}

bool SingleInstance::askPrimaryToRestore() {
    // The first process may still be starting and not yet listening.
    const QDeadlineTimer deadline(5000);
    // Each attempt uses a new socket: up to 500 ms to connect, then a 50 ms pause, for 5 s in all.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(kRestore);
            socket.waitForBytesWritten(1000);
            // Reads until the three bytes of "ok\n" are in, or until the overall deadline ends.
            while (socket.bytesAvailable() < kDone.size() &&
                   socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            }
            return socket.readAll().startsWith(kDone);
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::answer() {
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line stays buffered until a later readyRead completes it.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kRestore)
                Q_EMIT restoreRequested();
            // Any full line gets the reply, and the socket is freed after it disconnects.
            socket->write(kDone);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

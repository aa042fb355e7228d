#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// Keeps the program to one process per user. The first process holds a lock
// file and listens on a local socket; a later start finds the lock taken,
// asks the first process to come to the front and ends. A lock left behind by
// a crashed process is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `runtimeFolder` holds the lock and the socket (the user's runtime folder).
    explicit SingleInstance(QString runtimeFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultRuntimeFolder();

    // True when this process is the one that runs the program. A socket
    // that cannot be listened on does not stop it: it is removed and tried
    // once more, and when that fails too the program runs on without it and
    // says so on its standard error (a later start then cannot bring this
    // window to the front, and ends after its wait).
    bool becomePrimary();
    // Whether a later start can reach this process.
    bool listening() const { return server.isListening(); }

    // Asks the running process to restore its window and waits until it has
    // answered (or a few seconds have passed). True when it answered.
    bool askPrimaryToRestore();

Q_SIGNALS:
    void restoreRequested();

private:
    void answer();
    bool listen();

    QString lockPath;
    QString socketPath;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
};

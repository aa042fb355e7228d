#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

// Keeps the desktop from suspending for idleness while the radio plays: a
// lock of systemd-logind (Inhibit "idle", mode "block", why "Hraje rádio")
// held as an open file descriptor, and released by closing it. Only idleness
// is inhibited: the user can still suspend the machine, or close a laptop's
// lid, while music plays. Nothing here waits on the bus: the bus is reached
// and the lock asked for in the background. Failing to get a lock is no
// error the user must see; it is logged on the standard error.
class IdleInhibitor : public QObject {
    Q_OBJECT
public:
    explicit IdleInhibitor(QObject* parent = nullptr);
    // Closes a lock still held.
    ~IdleInhibitor() override;

    // Asks for the lock when wanted, releases it at once when not. A lock
    // that arrives after it stopped being wanted is released on arrival.
    void setWanted(bool wanted);
    bool isHeld() const { return lock.isValid(); }
    // A request for the lock is on its way.
    bool isAsking() const { return requesting; }

Q_SIGNALS:
    // Sent when the lock has been taken or released.
    void heldChanged(bool held);

private:
    void request();
    void take(QDBusUnixFileDescriptor descriptor);
    void release();

    bool wanted = false;
    bool requesting = false;
    QDBusUnixFileDescriptor lock;
};

// The lock against idle suspend on a real bus: a private dbus-daemon stands
// in for the system bus, with python3-dbusmock's logind on it, which lists
// the locks it has handed out until their descriptors are closed.
#include "app/IdleInhibitor.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

struct Lock {
    QString what, who, why, mode;
};

// The locks logind holds now, asked synchronously (the test may wait).
QList<Lock> locksHeld() {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    const QDBusMessage reply = QDBusConnection::systemBus().call(call);
    QList<Lock> locks;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qWarning("ListInhibitors failed: %s", qPrintable(reply.errorMessage()));
        return locks;
    }
    const auto list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Lock lock;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> lock.what >> lock.who >> lock.why >> lock.mode >> uid >> pid;
        list.endStructure();
        locks << lock;
    }
    list.endArray();
    return locks;
}

} // namespace

class TestIdleInhibitor : public QObject {
    Q_OBJECT
    std::unique_ptr<QProcess> bus;
    std::unique_ptr<QProcess> logind;

    void startLogind() {
        logind = std::make_unique<QProcess>();
        logind->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        logind->start(QStringLiteral("/usr/bin/python3"),
                      {"-m", "dbusmock", "--template", "logind", "--system"});
        QVERIFY2(logind->waitForStarted(), "python3 -m dbusmock could not start");
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::systemBus().interface()->isServiceRegistered(
                                     QStringLiteral("org.freedesktop.login1")),
                                 15000);
    }

private Q_SLOTS:
    void initTestCase() {
        bus = std::make_unique<QProcess>();
        bus->start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        QVERIFY2(bus->waitForReadyRead(10000), "dbus-daemon gave no address");
        const QByteArray address = bus->readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // Before anything in this process touches the system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::systemBus().isConnected());
        startLogind();
    }

    void cleanupTestCase() {
        for (auto* process : {logind.get(), bus.get()}) {
            if (process) {
                process->terminate();
                process->waitForFinished(5000);
            }
        }
    }

    void heldWhileWantedAndGoneAfter() {
        IdleInhibitor inhibitor;
        QSignalSpy changes(&inhibitor, &IdleInhibitor::heldChanged);
        inhibitor.setWanted(true);
        QTRY_VERIFY_WITH_TIMEOUT(inhibitor.isHeld(), 10000);
        const QList<Lock> locks = locksHeld();
        QCOMPARE(locks.size(), 1);
        QCOMPARE(locks[0].what, QStringLiteral("idle"));
        QCOMPARE(locks[0].who, QStringLiteral("Velotamix"));
        QCOMPARE(locks[0].why, QStringLiteral("Hraje rádio"));
        QCOMPARE(locks[0].mode, QStringLiteral("block"));
        // Asked again while held: still the one lock.
        inhibitor.setWanted(true);
        QVERIFY(!inhibitor.isAsking());

        inhibitor.setWanted(false);
        QVERIFY(!inhibitor.isHeld());
        QTRY_COMPARE_WITH_TIMEOUT(locksHeld().size(), 0, 10000);
        QCOMPARE(changes.size(), 2);
    }

    void switchedOffBeforeTheAnswerTakesNoLock() {
        IdleInhibitor inhibitor;
        inhibitor.setWanted(true);
        inhibitor.setWanted(false);
        QTRY_VERIFY_WITH_TIMEOUT(!inhibitor.isAsking(), 10000);
        QVERIFY(!inhibitor.isHeld());
        // The lock that came too late is closed once its answer is let go.
        QTRY_COMPARE_WITH_TIMEOUT(locksHeld().size(), 0, 10000);

        // On, off and on again before the answer: one request, one lock.
        inhibitor.setWanted(true);
        inhibitor.setWanted(false);
        inhibitor.setWanted(true);
        QTRY_VERIFY_WITH_TIMEOUT(inhibitor.isHeld(), 10000);
        // Asked after every request this process sent, so a second lock,
        // had one been asked for, would be listed already.
        QCOMPARE(locksHeld().size(), 1);
    }

    void theLockEndsWithItsOwner() {
        auto inhibitor = std::make_unique<IdleInhibitor>();
        inhibitor->setWanted(true);
        QTRY_VERIFY_WITH_TIMEOUT(inhibitor->isHeld(), 10000);
        QCOMPARE(locksHeld().size(), 1);
        inhibitor.reset();
        QTRY_COMPARE_WITH_TIMEOUT(locksHeld().size(), 0, 10000);
    }

    // Runs last: logind goes away.
    void withoutLogindNothingIsHeldAndNothingBreaks() {
        logind->terminate();
        QVERIFY(logind->waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!QDBusConnection::systemBus().interface()->isServiceRegistered(
                                     QStringLiteral("org.freedesktop.login1")),
                                 5000);
        IdleInhibitor inhibitor;
        inhibitor.setWanted(true);
        QTRY_VERIFY_WITH_TIMEOUT(!inhibitor.isAsking(), 10000);
        QVERIFY(!inhibitor.isHeld());
        // Off and on again asks afresh, and still fails quietly.
        inhibitor.setWanted(false);
        inhibitor.setWanted(true);
        QVERIFY(inhibitor.isAsking());
        QTRY_VERIFY_WITH_TIMEOUT(!inhibitor.isAsking(), 10000);
        QVERIFY(!inhibitor.isHeld());
    }
};

QTEST_MAIN(TestIdleInhibitor)
#include "test_idle_inhibitor.moc"

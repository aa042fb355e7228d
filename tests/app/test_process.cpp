#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <future>

class TestProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartAsksTheFirstToRestore() {
        QTemporaryDir runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.becomePrimary());
        QVERIFY(first.listening());
        QSignalSpy restores(&first, &SingleInstance::restoreRequested);

        SingleInstance second(runtime.path());
        QVERIFY(!second.becomePrimary());
        // The second process blocks while it asks; the first answers from
        // its event loop.
        std::future<bool> answered =
            std::async(std::launch::async, [&second] { return second.askPrimaryToRestore(); });
        QTRY_COMPARE(restores.size(), 1);
        QVERIFY(answered.get());
    }

    void aSocketThatCannotBeListenedOnIsReportedAndTheProgramGoesOn() {
        QTemporaryDir runtime;
        // Something that is no socket and cannot be removed as one stands
        // where the socket goes.
        QVERIFY(QDir(runtime.path()).mkpath(QStringLiteral("Velotamix/inside")));
        SingleInstance first(runtime.path());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Velotamix cannot listen on .*/Velotamix .*; starting it again "
                                 "will not bring this window to the front$")));
        QVERIFY(first.becomePrimary());
        QVERIFY(!first.listening());
        // It still is the one program: the lock keeps a second one out.
        SingleInstance second(runtime.path());
        QVERIFY(!second.becomePrimary());
    }

    void terminationSignalsArriveOnTheEventLoop_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void terminationSignalsArriveOnTheEventLoop() {
        QFETCH(int, signalNumber);
        const TerminationSignals signals_;
        QSignalSpy received(&signals_, &TerminationSignals::received);
        // Twice: the process goes on after the first, and each one is told.
        QCOMPARE(std::raise(signalNumber), 0);
        QCOMPARE(std::raise(signalNumber), 0);
        QVERIFY(received.isEmpty()); // nothing happens inside the handler
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "test_process.moc"

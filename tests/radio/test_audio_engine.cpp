// The engine's start, stop and master level, local files and the signal
// sound, against a real PulseAudio server with a null sink.
#include "RadioServers.h"
#include "SinkRecorder.h"
#include "radio/EngineSession.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The default sink's volume as pactl shows it, e.g. "25%".
QString sinkVolumeShown(const QString& sink) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("get-sink-volume"), sink});
    pactl.waitForFinished(5000);
    const auto match = QRegularExpression(QStringLiteral("(\\d+)%"))
                           .match(QString::fromUtf8(pactl.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(0) : QString();
}

void setSinkVolume(const QString& sink, const QString& volume) {
    QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-sink-volume"), sink, volume});
}

} // namespace

class TestAudioEngine : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RadioServers> servers;

private Q_SLOTS:
    void initTestCase() {
        // Only our own tone files and sound server are wanted here.
        servers = std::make_unique<RadioServers>(RadioServers::Wanted{true, false, true});
        QVERIFY2(servers->isUp(), qPrintable(servers->failure()));
    }
    void cleanupTestCase() { servers.reset(); }

    void withoutSoundServerTheEngineCannotStart() {
        const QByteArray working = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/velotamix-no-sound-server");
        radio::EngineSession session;
        try {
            session.StartAudioEngine();
            QFAIL("the engine started without a sound server");
        } catch (const radio::EngineStartError& error) {
            QCOMPARE(error.reason, radio::EngineStartError::Reason::NoDevice);
            QCOMPARE(error.text(), QStringLiteral("Can't initialize device\r\n(error code: 1)"));
        }
        qputenv("PULSE_SERVER", working);
        session.StopAudioEngine(); // also after a failed start
    }

    void masterVolumeIsSetAndRestored() {
        setSinkVolume(servers->sink(), QStringLiteral("70%"));
        radio::EngineSession session;
        session.StartAudioEngine();
        QVERIFY(qAbs(session.InitialVolume() - 0.70f) < 0.01f);

        session.SetVolume(0.25f);
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("25%"));
        // The knob's top positions ask for more than full: never amplify.
        session.SetVolume(127.0f / 120.0f);
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("100%"));
        session.SetVolume(0.0f);
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("0%"));

        session.StopAudioEngine();
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("70%"));
        session.StopAudioEngine(); // twice, as at exit from the tray menu
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("70%"));
        setSinkVolume(servers->sink(), QStringLiteral("100%"));
    }

    void audioFileIsHeardAndRadioOffSilencesIt() {
        radio::EngineSession session;
        session.StartAudioEngine();
        session.PlayAudioFile(servers->toneFile(880));
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 880, 440);
        session.RadioOff();
        QTest::qWait(200);
        QVERIFY(recordSink(servers->sink(), 600ms).isSilent());
    }

    void signalSoundOutlivesRadioOff() {
        radio::EngineSession session;
        session.StartAudioEngine();
        QVERIFY(session.PlaySound(servers->toneFile(440)));
        session.RadioOff();
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 440, 880);
        QVERIFY(!session.PlaySound(QStringLiteral("/nonexistent/signal.wav")));
        QCOMPARE(radio::lastEngineError(), static_cast<int>(radio::EngineError::FileOpen));
    }
};

QTEST_GUILESS_MAIN(TestAudioEngine)
#include "test_audio_engine.moc"

// The engine's start, stop and master level, local files and the signal
// sound, against a real PulseAudio server with a null sink.
#include "HeldStation.h"
#include "RadioServers.h"
#include "SinkRecorder.h"
#include "radioengine/EngineSession.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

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

    // A title callback looks its stream up from the download thread, and so
    // holds it for a moment. Were the stream freed meanwhile without waiting
    // for the callback, the download thread could be left with the last hold
    // and tear the stream down on itself, waiting for its own end.
    void freeingAStreamWaitsForItsRunningCallback() {
        // Declared before the engine: its download thread uses them until the engine is gone.
        std::promise<void> holding;
        std::future<void> held = holding.get_future();
        std::atomic<bool> returned{false};
        bool first = true; // touched on the download thread only

        radio::AudioEngine engine;
        QVERIFY(engine.init());
        const radio::StreamId stream =
            engine.createUrlStream((servers->fake() + QStringLiteral("/titles.mp3")).toStdString());
        QVERIFY(stream != 0);
        QVERIFY(engine.setMetaSync(stream, [&](radio::StreamId id) {
            if (!std::exchange(first, false))
                return;
            holding.set_value();
            // Holds the stream until freeing it cuts the download short.
            engine.waitForDownload(id, std::numeric_limits<std::uint64_t>::max(), 30s);
            returned = true;
        }));
        // The download only flows, and titles only change, while the stream plays.
        QVERIFY(engine.play(stream));
        QCOMPARE(held.wait_for(10s), std::future_status::ready);

        QVERIFY(engine.freeStream(stream));
        QVERIFY(returned);
    }

    // The engine's end while another thread is still opening a station: the
    // opening is called off and the end waits for it, so that the thread
    // never goes on inside an engine that is gone (the AddressSanitizer build
    // sees it if it does).
    void endingTheEngineWaitsForAnOpeningUnderWay() {
        HeldStation station("HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\n", 60s);
        QVERIFY(station.isListening());
        radio::EngineSettings patient;
        patient.network.stallTimeout = 10min;
        auto engine = std::make_unique<radio::AudioEngine>(patient);
        QVERIFY(engine->init());

        std::promise<std::pair<radio::StreamId, int>> opened;
        auto result = opened.get_future();
        std::thread opening([&opened, raw = engine.get(), address = station.address()] {
            const radio::StreamId stream = raw->createUrlStream(address.toStdString());
            opened.set_value({stream, radio::lastEngineError()});
        });
        QTRY_VERIFY_WITH_TIMEOUT(station.hasReplied(), 10000);

        engine.reset();
        const bool returned = result.wait_for(30s) == std::future_status::ready;
        if (!returned)
            qCritical("the opening was not called off by the engine's end; waiting for it");
        opening.join();
        QVERIFY(returned);
        const auto [stream, error] = result.get();
        QCOMPARE(stream, radio::StreamId{0});
        QCOMPARE(error, static_cast<int>(radio::EngineError::Cancelled));
        QCOMPARE(station.end(), HeldStation::End::ListenerHungUp);
    }
};

QTEST_GUILESS_MAIN(TestAudioEngine)
#include "test_audio_engine.moc"

// The engine's start, stop and master level, local files and the signal
// sound, against a real PulseAudio server with a null sink, and against sound
// servers that are not there, come late, go away or never answer.
#include "HeldStation.h"
#include "RadioServers.h"
#include "SinkRecorder.h"
#include "core/MessagePresenter.h"
#include "radioengine/EngineSession.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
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

const QString noDeviceBox = QStringLiteral("Can't initialize device\r\n(error code: 1)");

// The boxes the engine session asks for while it lives.
class BoxRecorder final : public messages::Presenter {
public:
    void present(const messages::Message& message) override { texts << message.text; }
    QStringList texts;

private:
    messages::ScopedPresenter recording{*this};
};

// The engine reads PULSE_SERVER on each attempt to connect: set it before an
// engine starts and put it back after the engine is gone.
class SoundServerAddress {
public:
    explicit SoundServerAddress(const QByteArray& address) : previous(qgetenv("PULSE_SERVER")) {
        qputenv("PULSE_SERVER", address);
    }
    ~SoundServerAddress() { qputenv("PULSE_SERVER", previous); }
    SoundServerAddress(const SoundServerAddress&) = delete;
    SoundServerAddress& operator=(const SoundServerAddress&) = delete;

private:
    QByteArray previous;
};

// A sound server that takes connections and never says a word: a listening
// Unix socket, whose connections the kernel completes, read by nobody.
class SilentServer {
public:
    SilentServer() : path(folder.filePath(QStringLiteral("silent")).toLocal8Bit()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (listening < 0 ||
            ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, 64) != 0)
            qFatal("cannot make the silent server's socket %s", path.constData());
    }
    ~SilentServer() { ::close(listening); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    QByteArray address() const { return "unix:" + path; }

private:
    QTemporaryDir folder;
    QByteArray path;
    int listening = -1;
};

// Stops a process (the sound server) for its lifetime, as a machine under
// heavy load or a hung server would look.
class Frozen {
public:
    explicit Frozen(qint64 pid_) : pid(static_cast<pid_t>(pid_)) { ::kill(pid, SIGSTOP); }
    ~Frozen() { ::kill(pid, SIGCONT); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

private:
    pid_t pid;
};

// Runs a step that must not wait for the sound server on a thread of its own;
// one that has not come back long after any deadline ends the test, saying so.
template <typename Step> auto returning(Step step, const char* what) {
    auto result = std::async(std::launch::async, std::move(step));
    if (result.wait_for(60s) != std::future_status::ready)
        qFatal("still waiting after a minute: %s", what);
    return result.get();
}

// Records until the tone is heard, for at most `attempts` seconds: after a
// restart the engine finds the new server within its retry interval.
bool heardAgain(const QString& sink, double frequency, double other, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (recordSink(sink, 1000ms).hasTone(frequency, other))
            return true;
    }
    return false;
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

    // The engine starts without a sound server; only a request for sound
    // says there is none, and the radio's worker fails the same way.
    void withoutSoundServerOnlyARequestForSoundSaysSo() {
        const SoundServerAddress nowhere("unix:/nonexistent/velotamix-no-sound-server");
        BoxRecorder boxes;
        radio::EngineSession session;
        session.StartAudioEngine();
        session.SetVolume(0.5f);
        QCOMPARE(boxes.texts, QStringList());

        QVERIFY(!session.PlaySound(servers->toneFile(440)));
        session.PlayAudioFile(servers->toneFile(880));
        QCOMPARE(boxes.texts, (QStringList{noDeviceBox, noDeviceBox}));

        QCOMPARE(session.audioEngine().createUrlStream("http://127.0.0.1:1/radio.mp3"), 0u);
        QCOMPARE(radio::lastEngineError(), static_cast<int>(radio::EngineError::NoSoundServer));
        QCOMPARE(radio::EngineSession::connectionFailureTexts(radio::lastEngineError()),
                 QStringList{noDeviceBox});
        QVERIFY(!session.InitialVolume());
        session.StopAudioEngine();
    }

    // A server that takes the connection and never answers holds up neither
    // the start, nor the level, nor the end; a request for sound fails once
    // the attempt under way has reached its deadline.
    void aSilentServerHoldsUpNothing() {
        const SilentServer silent;
        const SoundServerAddress address(silent.address());
        BoxRecorder boxes;
        radio::EngineSettings settings;
        settings.soundServerTimeout = 1000ms;
        radio::EngineSession session(settings);
        returning([&] { session.StartAudioEngine(); }, "the engine's start");
        returning([&] { session.SetVolume(0.5f); }, "setting the level");

        const int workerError = returning(
            [&] {
                session.audioEngine().createUrlStream("http://127.0.0.1:1/radio.mp3");
                return radio::lastEngineError();
            },
            "a play request");
        QCOMPARE(workerError, static_cast<int>(radio::EngineError::NoSoundServer));
        QVERIFY(!session.PlaySound(servers->toneFile(440)));
        QCOMPARE(boxes.texts, QStringList{noDeviceBox});
        returning([&] { session.StopAudioEngine(); }, "the engine's stop");
    }

    void masterVolumeIsSetAndRestored() {
        setSinkVolume(servers->sink(), QStringLiteral("70%"));
        radio::EngineSession session;
        session.StartAudioEngine();
        QVERIFY(session.audioEngine().waitForSoundServer());
        QVERIFY(session.InitialVolume());
        QVERIFY(qAbs(*session.InitialVolume() - 0.70f) < 0.01f);

        radio::AudioEngine& engine = session.audioEngine();
        session.SetVolume(0.25f);
        QVERIFY(engine.waitForMasterVolume());
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("25%"));
        // The knob's top positions ask for more than full: never amplify.
        session.SetVolume(127.0f / 120.0f);
        QVERIFY(engine.waitForMasterVolume());
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("100%"));
        session.SetVolume(0.0f);
        QVERIFY(engine.waitForMasterVolume());
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("0%"));

        session.StopAudioEngine();
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("70%"));
        session.StopAudioEngine(); // twice, as at exit from the tray menu
        QCOMPARE(sinkVolumeShown(servers->sink()), QStringLiteral("70%"));
        setSinkVolume(servers->sink(), QStringLiteral("100%"));
    }

    // Knob steps while the server is stopped: none of them waits for it, and
    // once it runs again the sink ends at the last step's level.
    void aBurstOfKnobStepsNeverWaitsAndTheLastOneWins() {
        radio::EngineSession session;
        session.StartAudioEngine();
        QVERIFY(session.audioEngine().waitForSoundServer());
        {
            const Frozen stopped(servers->pulsePid());
            returning(
                [&] {
                    // Up to the end and down three page steps: 97.
                    for (int position = 0; position <= 127; ++position)
                        session.SetVolume(static_cast<float>(position) / 120.0f);
                    for (int position = 126; position >= 97; --position)
                        session.SetVolume(static_cast<float>(position) / 120.0f);
                },
                "knob steps while the sound server is stopped");
        }
        QTRY_COMPARE_WITH_TIMEOUT(sinkVolumeShown(servers->sink()), QStringLiteral("81%"), 30000);
        session.StopAudioEngine();
        setSinkVolume(servers->sink(), QStringLiteral("100%"));
    }

    // Started before the sound server, the engine finds it when it comes,
    // sets the level asked for meanwhile, and plays.
    void aServerThatComesLaterIsFoundAndPlays() {
        QVERIFY2(servers->killPulse(), qPrintable(servers->failure()));
        BoxRecorder boxes;
        radio::EngineSession session;
        session.StartAudioEngine();
        session.SetVolume(0.5f);
        QVERIFY(!session.PlaySound(servers->toneFile(440)));
        QCOMPARE(boxes.texts, QStringList{noDeviceBox});

        QVERIFY2(servers->startPulse(), qPrintable(servers->failure()));
        // Found without any request for sound.
        QTRY_COMPARE_WITH_TIMEOUT(sinkVolumeShown(servers->sink()), QStringLiteral("50%"), 30000);
        session.SetVolume(1.0f); // loud enough to tell the tone from noise
        QVERIFY(session.audioEngine().waitForMasterVolume());
        QVERIFY(session.PlaySound(servers->toneFile(440)));
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 440, 880);
        QCOMPARE(boxes.texts.size(), 1);
        session.StopAudioEngine();
    }

    // A server that crashes and starts again while a sound plays: the
    // engine connects to the new one and the sound goes on there.
    void playbackGoesOnAfterTheServerRestarts() {
        radio::EngineSession session;
        session.StartAudioEngine();
        QVERIFY(session.audioEngine().waitForSoundServer());
        session.SetVolume(1.0f);
        session.PlayAudioFile(servers->toneFile(880)); // 20 s long
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 880, 440);

        QVERIFY2(servers->killPulse(), qPrintable(servers->failure()));
        QVERIFY2(servers->startPulse(), qPrintable(servers->failure()));
        QVERIFY2(heardAgain(servers->sink(), 880, 440, 10),
                 qPrintable(recordSink(servers->sink(), 1000ms).describe(880, 440)));
        session.StopAudioEngine();
    }

    void audioFileIsHeardAndRadioOffSilencesIt() {
        radio::EngineSession session;
        session.StartAudioEngine();
        QVERIFY(session.audioEngine().waitForSoundServer());
        session.PlayAudioFile(servers->toneFile(880));
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 880, 440);
        session.RadioOff();
        QTest::qWait(200);
        QVERIFY(recordSink(servers->sink(), 600ms).isSilent());
    }

    void signalSoundOutlivesRadioOff() {
        radio::EngineSession session;
        session.StartAudioEngine();
        QVERIFY(session.audioEngine().waitForSoundServer());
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

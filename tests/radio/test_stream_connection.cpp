// Station connections against real servers: Icecast fed by ezstream, our own
// misbehaving server, and a PulseAudio null sink whose monitor we listen to.
// ctest runs the test functions in several parts at once (see CMakeLists.txt).
#include "HeldStation.h"
#include "RadioServers.h"
#include "ReportLog.h"
#include "SilentStation.h"
#include "SinkRecorder.h"
#include "radioengine/EngineSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using radio::EngineError;
using radio::StreamConnection;

Q_DECLARE_METATYPE(radio::EngineError)

namespace {

// Which of our own servers a stream comes from.
enum class Via {
    Http,
    Https, // the same stations under the test authority's certificate
    Hls,   // the server with the live HLS stream
};

radio::EngineSettings quickSettings() {
    radio::EngineSettings settings;
    settings.network.connectTimeout = 3s;
    settings.network.stallTimeout = 3s;
    return settings;
}

} // namespace

Q_DECLARE_METATYPE(Via)

class TestStreamConnection : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RadioServers> servers;
    // Icecast takes seconds to start: only the parts that play its mounts start it.
    std::unique_ptr<RadioServers> icecastServers;
    // Icecast with a mount per rate and layout, for the part that plays them.
    std::unique_ptr<RadioServers> ratedServers;
    // Our own server with a live HLS stream, for the part that plays every format.
    std::unique_ptr<RadioServers> hlsServers;
    std::unique_ptr<radio::EngineSession> session;
    // An Icecast source a test stopped, started again after it.
    QString stoppedSource;
    std::unique_ptr<ReportLog> log;

    // Plays `address` and waits until the worker has finished.
    bool playAndWait(const QString& address) {
        log->reports.clear();
        session->StartStream(address);
        QElapsedTimer timer;
        timer.start();
        while (session->streamConnection().isConnecting() && timer.elapsed() < 20000)
            QTest::qWait(20);
        return !session->streamConnection().isConnecting();
    }

    // Starts Icecast on first use.
    bool icecastUp() {
        if (!icecastServers)
            icecastServers = std::make_unique<RadioServers>(RadioServers::Wanted{.icecast = true});
        return icecastServers->isUp();
    }

    bool ratedUp() {
        if (!ratedServers)
            ratedServers = std::make_unique<RadioServers>(
                RadioServers::Wanted{.icecast = true, .rates = true});
        return ratedServers->isUp();
    }

    bool hlsUp() {
        if (!hlsServers)
            hlsServers =
                std::make_unique<RadioServers>(RadioServers::Wanted{.fake = true, .hls = true});
        return hlsServers->isUp();
    }

    bool stopSource(const QString& key) {
        if (!icecastServers->stopSource(key))
            return false;
        stoppedSource = key;
        return true;
    }

    // Whether the 440 Hz tone plays now, judged on half a second.
    bool toneHeard() { return recordSink(servers->sink(), 500ms).hasTone(440, 880); }

    QString mount(int frequency) const {
        return icecastServers->icecast() + QStringLiteral("/tone%1.mp3").arg(frequency);
    }

private Q_SLOTS:
    void initTestCase() {
        servers = std::make_unique<RadioServers>(
            RadioServers::Wanted{.pulse = true, .icecast = false, .fake = true});
        QVERIFY2(servers->isUp(), qPrintable(servers->failure()));
        // Our own server's certificate is vouched for by an authority made
        // for the run, trusted here as a user would trust a company's own.
        qputenv("SSL_CERT_FILE", QFile::encodeName(servers->testAuthority()));
        session = std::make_unique<radio::EngineSession>(quickSettings());
        session->StartAudioEngine();
        session->SetVolume(1.0f);
        log = std::make_unique<ReportLog>(session->reporter());
    }

    void cleanupTestCase() {
        log.reset();
        session.reset();
        icecastServers.reset();
        ratedServers.reset();
        hlsServers.reset();
        servers.reset();
    }

    void cleanup() {
        session->RadioOff();
        if (!stoppedSource.isEmpty()) {
            QVERIFY2(icecastServers->startSource(stoppedSource),
                     qPrintable(icecastServers->failure()));
            stoppedSource.clear();
        }
    }

    void playsTheStationByEar_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("other");
        QTest::newRow("440 Hz mount") << "/tone440.mp3" << 440 << 880;
        QTest::newRow("880 Hz mount") << "/tone880.mp3" << 880 << 440;
        QTest::newRow(".m3u of the mount") << "/tone440.mp3.m3u" << 440 << 880;
        QTest::newRow(".pls of the mount") << "/tone440.pls" << 440 << 880;
        QTest::newRow(".xspf of the mount") << "/tone440.mp3.xspf" << 440 << 880;
        QTest::newRow(".asx of the mount") << "/tone440.asx" << 440 << 880;
    }
    void playsTheStationByEar() {
        QFETCH(QString, path);
        QFETCH(int, frequency);
        QFETCH(int, other);
        QVERIFY2(icecastUp(), qPrintable(icecastServers->failure()));
        QVERIFY(playAndWait(icecastServers->icecast() + path));
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
        const Recording playing = recordSink(servers->sink(), 1500ms);
        VERIFY_TONE(playing, frequency, other);

        session->RadioOff();
        QTest::qWait(300);
        const Recording off = recordSink(servers->sink(), 800ms);
        QVERIFY2(off.isSilent(), qPrintable(QStringLiteral("rms %1").arg(off.rms())));
    }

    void stationChangePlaysTheNewStation() {
        QVERIFY2(icecastUp(), qPrintable(icecastServers->failure()));
        QVERIFY(playAndWait(mount(440)));
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 440, 880);
        QVERIFY(playAndWait(mount(880)));
        QTest::qWait(300);
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 880, 440);
    }

    // Stations send every rate a decoder knows, in mono and in stereo; each
    // must be heard at its own pitch, not sped up or slowed down.
    void everyRateIsHeardAtItsPitch_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("onIcecast"); // else on our own server
        for (const int rate :
             {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000}) {
            // MP3 goes up to 48 kHz; above, the stations send Ogg Vorbis.
            const char* extension = rate > 48000 ? "ogg" : "mp3";
            QTest::addRow("%s %d Hz mono", extension, rate)
                << QStringLiteral("/rate%1-1.%2").arg(rate).arg(QLatin1String(extension)) << true;
            QTest::addRow("%s %d Hz stereo", extension, rate)
                << QStringLiteral("/rate%1-2.%2").arg(rate).arg(QLatin1String(extension)) << true;
        }
        QTest::newRow("Ogg Opus") << QStringLiteral("/opus48000-2.opus") << true;
        QTest::newRow("Ogg Vorbis 48 kHz") << QStringLiteral("/vorbis48000-2.ogg") << true;
        QTest::newRow("AAC 48 kHz") << QStringLiteral("/aac48000.aac") << false;
    }
    void everyRateIsHeardAtItsPitch() {
        QFETCH(QString, path);
        QFETCH(bool, onIcecast);
        QVERIFY2(ratedUp(), qPrintable(ratedServers->failure()));
        QVERIFY(playAndWait((onIcecast ? ratedServers->icecast() : servers->fake()) + path));
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
        const Recording heard = recordSink(servers->sink(), 1000ms);
        QVERIFY2(heard.rms() > 500, qPrintable(heard.describe(440, 880)));
        const double pitch = heard.dominantFrequency();
        QVERIFY2(qAbs(pitch - 440) < 4.4, qPrintable(QStringLiteral("heard %1 Hz").arg(pitch)));
    }

    // A station whose source switches between 440 Hz at 22.05 kHz mono and
    // 880 Hz at 48 kHz stereo every three seconds.
    void aStationChangingItsRateMidStreamKeepsItsPitch() {
        QVERIFY2(ratedUp(), qPrintable(ratedServers->failure()));
        QVERIFY(playAndWait(ratedServers->icecast() + QStringLiteral("/change.mp3")));
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
        const Recording heard = recordSink(servers->sink(), 7500ms);
        // Every half second heard holds one of the two tones at its pitch.
        constexpr std::size_t window = 22050;
        QSet<int> tones;
        for (std::size_t start = 0; start + window <= heard.samples.size(); start += window) {
            Recording part;
            part.samples.assign(heard.samples.begin() + static_cast<std::ptrdiff_t>(start),
                                heard.samples.begin() +
                                    static_cast<std::ptrdiff_t>(start + window));
            if (part.rms() < 500)
                continue; // the silence an MP3 file has at its start and end
            const double pitch = part.dominantFrequency();
            const int tone = qAbs(pitch - 440) < 4.4 ? 440 : qAbs(pitch - 880) < 8.8 ? 880 : 0;
            QVERIFY2(tone != 0, qPrintable(QStringLiteral("heard %1 Hz at %2 s")
                                               .arg(pitch)
                                               .arg(static_cast<double>(start) / 44100)));
            tones.insert(tone);
        }
        QCOMPARE(tones, (QSet<int>{440, 880}));
    }

    void reportsArriveInOrder() {
        QVERIFY2(icecastUp(), qPrintable(icecastServers->failure()));
        QVERIFY(playAndWait(mount(440)));
        const QList<int> codes = log->codesWithoutStatus();
        QCOMPARE(codes.size(), 5);
        QCOMPARE(codes.mid(0, 2), (QList<int>{0, 2}));
        // Name and bit rate come in the order of the server's headers.
        QCOMPARE((QSet<int>{codes[2], codes[3]}), (QSet<int>{3, 4}));
        QCOMPARE(codes[4], 7);

        const auto buffering = log->withCode(radio::StreamBuffering);
        for (qsizetype i = 1; i < buffering.size(); ++i)
            QVERIFY(buffering[i].number >= buffering[i - 1].number);
        QVERIFY(buffering.last().number >= 76);
        QCOMPARE(log->withCode(radio::StreamStationName).value(0).text,
                 QStringLiteral("Velotamix Test 440"));
        QCOMPARE(log->withCode(radio::StreamBitrate).value(0).text, QStringLiteral("bitrate: 128"));
        QCOMPARE(log->withCode(radio::StreamTitle).value(0).text,
                 QStringLiteral("Velotamix - Tone 440"));
        QCOMPARE(log->withCode(radio::StreamServerStatus).value(0).text,
                 QStringLiteral("HTTP/1.0 200 OK"));
    }

    void refusedConnectionReportsFailure() {
        QVERIFY(playAndWait(QStringLiteral("http://127.0.0.1:1/radio.mp3")));
        QCOMPARE(log->codesWithoutStatus(), (QList<int>{0, 1}));
        const qint64 code = log->withCode(radio::StreamFailed).value(0).number;
        QCOMPARE(code, static_cast<qint64>(EngineError::Connect));
        // The window's two boxes: its own thread's last error, then the worker's.
        radio::setLastEngineError(EngineError::Ok);
        QCOMPARE(radio::EngineSession::connectionFailureTexts(code),
                 (QStringList{QStringLiteral("Can't play the stream\r\n(error code: 0)"),
                              QStringLiteral("Can't play the stream\r\n(error code: 5)")}));
    }

    // A playlist whose every entry takes the connection and never answers:
    // only the time limit on the whole opening can end it, since each entry
    // alone would wait far longer than the test.
    void aPlaylistThatNeverAnswersFailsInTime() {
        SilentStation silent;
        QVERIFY(silent.isListening());
        QByteArray playlist("#EXTM3U\n");
        for (int n = 0; n < 12; ++n)
            playlist += silent.address(n).toUtf8() + "\n";
        HeldStation station("HTTP/1.0 200 OK\r\ncontent-type: audio/x-mpegurl\r\ncontent-length: " +
                                QByteArray::number(playlist.size()) + "\r\n\r\n" + playlist,
                            60s);
        radio::EngineSettings settings;
        settings.network.stallTimeout = 10min;
        settings.network.connectTimeout = 10min;
        settings.openTimeout = 2s;
        radio::EngineSession patient(settings);
        patient.StartAudioEngine();
        ReportLog patientLog(patient.reporter());

        patient.StartStream(station.address());
        QTRY_VERIFY2_WITH_TIMEOUT(!patient.streamConnection().isConnecting(),
                                  "the connection went on past its time limit", 30000);
        QCOMPARE(patientLog.codesWithoutStatus(), (QList<int>{0, 1}));
        QCOMPARE(patientLog.withCode(radio::StreamFailed).value(0).number,
                 static_cast<qint64>(EngineError::Timeout));
    }

    void misbehavingServersStillPlay_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title"); // null: no title report expected
        QTest::addColumn<bool>("heard");    // the 440 Hz tone plays

        QTest::newRow("Shoutcast ICY 200 OK, title with ; and '")
            << "/icy.mp3" << QStringLiteral("Kůň; it's") << true;
        QTest::newRow("Windows-1250 title")
            << "/cp1250.mp3" << QStringLiteral("Příliš žluťoučký kůň") << true;
        QTest::newRow("Latin-1 title") << "/latin1.mp3" << QStringLiteral("Café Niño") << true;
        QTest::newRow("numeric references") << "/entities.mp3" << QStringLiteral("Příliš") << true;
        QTest::newRow("metaint 0") << "/metaint0.mp3" << QString() << true;
        QTest::newRow("Ogg Vorbis comments")
            << "/chained.ogg" << QStringLiteral("Dvořák - Largo") << true;
        QTest::newRow("Ogg Opus comments")
            << "/chained.opus" << QStringLiteral("Dvořák - Largo") << true;
        QTest::newRow("title A;B, empty station name")
            << "/noname.mp3" << QStringLiteral("A;B") << true;
        QTest::newRow("redirect") << "/redirect" << QStringLiteral("Café Niño") << true;
        QTest::newRow("playlist whose first entry is dead")
            << "/fallback.m3u" << QStringLiteral("Kůň; it's") << true;
        // These end in silence, without a failure report.
        QTest::newRow("disconnect mid-stream")
            << "/disconnect.mp3" << QStringLiteral("Cut") << false;
        QTest::newRow("stall while buffering") << "/stall.mp3" << QStringLiteral("Stall") << false;
    }
    void misbehavingServersStillPlay() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(bool, heard);

        QVERIFY(playAndWait(servers->fake() + path));
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
        const auto titles = log->withCode(radio::StreamTitle);
        if (title.isNull()) {
            QVERIFY(titles.isEmpty());
        } else {
            QVERIFY(!titles.isEmpty());
            QCOMPARE(titles.first().text, title);
        }
        if (heard)
            VERIFY_TONE(recordSink(servers->sink(), 1000ms), 440, 880);
    }

    void misbehavingServersEndInFailure_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("failure"); // the code of the failure report

        const auto code = [](EngineError error) { return static_cast<int>(error); };
        QTest::newRow("stall in the headers") << "/stall-headers" << code(EngineError::Timeout);
        QTest::newRow("garbage reply") << "/garbage" << code(EngineError::BadReply);
        // Random bytes said to be MP3: the decoder finds no frame in the whole body.
        QTest::newRow("garbage as audio/mpeg") << "/garbage-audio.mp3" << code(EngineError::Format);
        QTest::newRow("ICY 404") << "/icy404" << code(EngineError::BadReply);
        QTest::newRow("no reply at all") << "/empty" << code(EngineError::BadReply);
        QTest::newRow("HTTP 404") << "/missing.mp3" << code(EngineError::BadReply);
        QTest::newRow("pls pointing to itself") << "/self.pls" << code(EngineError::Playlist);
        QTest::newRow("m3u pointing to itself") << "/self.m3u" << code(EngineError::Playlist);
        QTest::newRow("playable entry after ten dead ones")
            << "/eleven.m3u" << code(EngineError::Connect);
        QTest::newRow("150 header lines") << "/many-headers" << code(EngineError::BadReply);
        QTest::newRow("40 KiB header line") << "/huge-header" << code(EngineError::BadReply);
        QTest::newRow("metaint not a number") << "/bad-metaint" << code(EngineError::BadReply);
        QTest::newRow("metaint beyond any integer")
            << "/huge-metaint" << code(EngineError::BadReply);
        // Formats with no sound the engine can play: boxes, never silence.
        QTest::newRow("pictures without sound") << "/video-only.ts" << code(EngineError::Format);
        QTest::newRow("AAC frames that decode to nothing")
            << "/undecodable.aac" << code(EngineError::Format);
        QTest::newRow("encrypted HLS") << "/encrypted.m3u8" << code(EngineError::Format);
        QTest::newRow("HLS playlist without segments")
            << "/no-segments.m3u8" << code(EngineError::Playlist);
        QTest::newRow("HTTPS certificate for another name")
            << "/to-localhost-https" << code(EngineError::Connect);
    }
    void misbehavingServersEndInFailure() {
        QFETCH(QString, path);
        QFETCH(int, failure);

        QVERIFY(playAndWait(servers->fake() + path));
        const auto failures = log->withCode(radio::StreamFailed);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().number, static_cast<qint64>(failure));
    }

    // Without the test authority the same station's certificate is
    // refused: the program checks certificates and only trusts what it is told to.
    void httpsNeedsATrustedAuthority() {
        radio::EngineSettings settings = quickSettings();
        settings.network.certificateFile.clear();
        radio::EngineSession untrusting(settings);
        untrusting.StartAudioEngine();
        ReportLog untrustingLog(untrusting.reporter());
        untrusting.StartStream(servers->fakeTls() + QStringLiteral("/icy.mp3"));
        QTRY_VERIFY_WITH_TIMEOUT(!untrusting.streamConnection().isConnecting(), 20000);
        QCOMPARE(untrustingLog.codesWithoutStatus(), (QList<int>{0, 1}));
        QCOMPARE(untrustingLog.withCode(radio::StreamFailed).value(0).number,
                 static_cast<qint64>(EngineError::Connect));
    }

    // Every kind of stream stations send, each heard at its tone's pitch.
    void everyStreamFormatIsHeard_data() {
        QTest::addColumn<Via>("via");
        QTest::addColumn<QString>("path");
        QTest::newRow("AAC in ADTS") << Via::Http << QStringLiteral("/aac48000.aac");
        QTest::newRow("HE-AAC in ADTS") << Via::Http << QStringLiteral("/he-aac.aac");
        QTest::newRow("FLAC") << Via::Http << QStringLiteral("/flac.flac");
        QTest::newRow("WMA") << Via::Http << QStringLiteral("/wma.wma");
        QTest::newRow("MP3 over HTTPS") << Via::Https << QStringLiteral("/icy.mp3");
        QTest::newRow("redirect to HTTPS") << Via::Http << QStringLiteral("/to-https");
        QTest::newRow("HLS media playlist of AAC in MPEG-TS")
            << Via::Hls << QStringLiteral("/hls/live.m3u8");
        QTest::newRow("HLS master playlist") << Via::Hls << QStringLiteral("/hls/master.m3u8");
    }
    void everyStreamFormatIsHeard() {
        QFETCH(Via, via);
        QFETCH(QString, path);
        QString base = servers->fake();
        if (via == Via::Https) {
            base = servers->fakeTls();
        } else if (via == Via::Hls) {
            QVERIFY2(hlsUp(), qPrintable(hlsServers->failure()));
            base = hlsServers->fake();
        }
        QVERIFY(playAndWait(base + path));
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
        const Recording heard = recordSink(servers->sink(), 1000ms);
        QVERIFY2(heard.rms() > 500, qPrintable(heard.describe(440, 880)));
        const double pitch = heard.dominantFrequency();
        QVERIFY2(qAbs(pitch - 440) < 4.4, qPrintable(QStringLiteral("heard %1 Hz").arg(pitch)));
    }

    // A live HLS stream plays on past the segments listed when it started:
    // its playlist is fetched again and its new segments follow, on the one
    // connection, without a gap that would end it.
    void anHlsStationPlaysOnAcrossNewSegments() {
        QVERIFY2(hlsUp(), qPrintable(hlsServers->failure()));
        const QString playlist = QStringLiteral("/hls/live.m3u8");
        QVERIFY(playAndWait(hlsServers->fake() + playlist));
        QVERIFY(toneHeard());
        // Longer than the three two-second segments it started with and the buffer.
        QTest::qWait(12000);
        QVERIFY(toneHeard());
        QVERIFY2(hlsServers->fakeRequests(playlist) >= 3,
                 qPrintable(QStringLiteral("the playlist was fetched %1 times")
                                .arg(hlsServers->fakeRequests(playlist))));
        QCOMPARE(log->withCode(radio::StreamConnecting).size(), 1);
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
    }

    // A station that played and then stopped sending is connected again
    // and heard again, without a failure to show.
    void aStationThatStopsSendingIsConnectedAgain_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("server closes the connection") << "/disconnect.mp3";
        QTest::newRow("server holds the line and sends nothing") << "/stall-late.mp3";
    }
    void aStationThatStopsSendingIsConnectedAgain() {
        QFETCH(QString, path);
        QVERIFY(playAndWait(servers->fake() + path));
        QVERIFY(toneHeard());
        QCOMPARE(servers->fakeRequests(path), 1);
        QTRY_VERIFY2_WITH_TIMEOUT(servers->fakeRequests(path) >= 2,
                                  "the station was never asked for again", 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(toneHeard(), "the station was not heard again", 20000);
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
        QVERIFY(!session->streamConnection().isConnecting());
    }

    // The source of a mount goes away for 20 s: Icecast drops the listener
    // and refuses new ones meanwhile. The radio keeps trying, quietly, and
    // plays again soon after the source is back.
    void aStationBackAfterTwentySecondsIsHeardAgain() {
        QVERIFY2(icecastUp(), qPrintable(icecastServers->failure()));
        const QString path = QStringLiteral("/tone440.mp3");
        QVERIFY(playAndWait(mount(440)));
        QVERIFY(toneHeard());
        QElapsedTimer away;
        away.start();
        QVERIFY2(stopSource(QStringLiteral("440")), qPrintable(icecastServers->failure()));
        QTRY_VERIFY2_WITH_TIMEOUT(recordSink(servers->sink(), 500ms).isSilent(),
                                  "still heard after the source stopped", 10000);
        const int requestsBefore = icecastServers->icecastRequests(path);
        QTest::qWait(static_cast<int>(std::max<qint64>(0, 20000 - away.elapsed())));
        // Tried again meanwhile, each try refused.
        const int triesWhileAway = icecastServers->icecastRequests(path) - requestsBefore;
        QVERIFY2(triesWhileAway >= 2, qPrintable(QStringLiteral("%1 tries").arg(triesWhileAway)));

        QVERIFY2(icecastServers->startSource(QStringLiteral("440")),
                 qPrintable(icecastServers->failure()));
        stoppedSource.clear();
        QElapsedTimer back;
        back.start();
        QTRY_VERIFY2_WITH_TIMEOUT(toneHeard(), "not heard again after the source came back", 40000);
        qInfo("heard again %lld ms after the source came back, after %d refused tries",
              static_cast<long long>(back.elapsed()), triesWhileAway);
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
    }

    // While the radio tries a station that has gone, switching off or
    // choosing another station ends the tries: the server sees no more.
    void switchingOffOrAnotherStationEndsTheRetries_data() {
        QTest::addColumn<bool>("newStation"); // else the radio is switched off
        QTest::newRow("switched off") << false;
        QTest::newRow("another station") << true;
    }
    void switchingOffOrAnotherStationEndsTheRetries() {
        QFETCH(bool, newStation);
        QVERIFY2(icecastUp(), qPrintable(icecastServers->failure()));
        const QString path = QStringLiteral("/tone440.mp3");
        QVERIFY(playAndWait(mount(440)));
        QVERIFY2(stopSource(QStringLiteral("440")), qPrintable(icecastServers->failure()));
        // The first connection, then at least one try again.
        QTRY_VERIFY2_WITH_TIMEOUT(log->withCode(radio::StreamConnecting).size() >= 2,
                                  "no new try after the source stopped", 20000);
        if (newStation) {
            session->StartStream(mount(880));
        } else {
            session->RadioOff();
        }
        // A try already under way when the tries were ended is written to
        // the server's log as it ends, at once.
        QTest::qWait(1000);
        const int seen = icecastServers->icecastRequests(path);
        QVERIFY(seen >= 2);
        // Longer than the longest pause between tries.
        QTest::qWait(12000);
        QCOMPARE(icecastServers->icecastRequests(path), seen);
        if (newStation)
            VERIFY_TONE(recordSink(servers->sink(), 1000ms), 880, 440);
        else
            QVERIFY(recordSink(servers->sink(), 1000ms).isSilent());
        QVERIFY(log->withCode(radio::StreamFailed).isEmpty());
    }

    void titleChangesAreReported() {
        QVERIFY(playAndWait(servers->fake() + QStringLiteral("/titles.mp3")));
        QTRY_VERIFY_WITH_TIMEOUT(log->withCode(radio::StreamTitle).size() >= 3, 10000);
        // The server numbers its titles: each report is a later one than the last.
        int last = 0;
        for (const Report& title : log->withCode(radio::StreamTitle)) {
            QVERIFY2(title.text.startsWith(QStringLiteral("Title ")), qPrintable(title.text));
            const int number = title.text.mid(6).toInt();
            QVERIFY2(number > last, qPrintable(title.text));
            last = number;
        }
    }

    // A chained Ogg stream's next link brings its own comments: its title is
    // reported as the link plays, and the first comes round again.
    void oggTitlesFollowTheLinks_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("Vorbis") << "/chained.ogg";
        QTest::newRow("Opus") << "/chained.opus";
    }
    void oggTitlesFollowTheLinks() {
        QFETCH(QString, path);
        QVERIFY(playAndWait(servers->fake() + path));
        const auto titles = [&] {
            QStringList texts;
            for (const Report& title : log->withCode(radio::StreamTitle))
                texts << title.text;
            return texts;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(titles().size() >= 3, qPrintable(titles().join(u'|')), 15000);
        QCOMPARE(titles().mid(0, 3),
                 QStringList({QStringLiteral("Dvořák - Largo"), QStringLiteral("Smetana - Vltava"),
                              QStringLiteral("Dvořák - Largo")}));
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 440, 880);
    }

    void longestMetadataBlockGivesItsTitle() {
        QVERIFY(playAndWait(servers->fake() + QStringLiteral("/maxmeta.mp3")));
        const auto titles = log->withCode(radio::StreamTitle);
        QVERIFY(!titles.isEmpty());
        // 255 × 16 bytes, less "StreamTitle='": the title is cut where the block ends.
        QCOMPARE(titles.first().text.size(), 255 * 16 - 13);
        QVERIFY(titles.first().text.startsWith(QStringLiteral("Long xxx")));
        VERIFY_TONE(recordSink(servers->sink(), 1000ms), 440, 880);
    }

    // A connection still connecting or buffering is cut short at once by
    // switching the radio off, by a new station and by the engine's end;
    // otherwise the radio would play a station while it shows as off, a new
    // station would wait, and the window's close would hang until the
    // station gives up. The station holds the line far longer than the test
    // and the stall timeout is longer still: only cutting the connection
    // short lets the station see its listener hang up.
    void aConnectionUnderWayIsCutShort_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("reachedCode");
        QTest::addColumn<QString>("cut"); // "off", "new station" or "end"
        const QByteArray header("HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\n");
        QFile tone(servers->toneFile(440));
        QVERIFY(tone.open(QIODevice::ReadOnly));
        const QByteArray someAudio = header + "\r\n" + tone.read(20000);
        for (const QString cut : {"off", "new station", "end"}) {
            QTest::addRow("connecting: the header never ends; %s", qPrintable(cut))
                << header << static_cast<int>(radio::StreamConnecting) << cut;
            QTest::addRow("buffering: the audio stops early; %s", qPrintable(cut))
                << someAudio << static_cast<int>(radio::StreamBuffering) << cut;
        }
    }
    void aConnectionUnderWayIsCutShort() {
        QFETCH(QByteArray, reply);
        QFETCH(int, reachedCode);
        QFETCH(QString, cut);
        HeldStation station(reply, 60s);
        QVERIFY(station.isListening());
        radio::EngineSettings patient;
        patient.network.stallTimeout = 10min;
        auto held = std::make_unique<radio::EngineSession>(patient);
        held->StartAudioEngine();
        held->SetVolume(1.0f);
        ReportLog heldLog(held->reporter());
        held->StartStream(station.address());
        QTRY_VERIFY_WITH_TIMEOUT(station.hasReplied() && !heldLog.withCode(reachedCode).isEmpty(),
                                 10000);
        QVERIFY(held->streamConnection().isConnecting());

        if (cut == QLatin1String("end")) {
            held->StopAudioEngine();
            held.reset(); // waits for the connection's worker
            QCOMPARE(station.end(), HeldStation::End::ListenerHungUp);
            return;
        }
        if (cut == QLatin1String("off")) {
            held->RadioOff();
            QVERIFY(!held->streamConnection().isConnecting());
            QCOMPARE(station.end(), HeldStation::End::ListenerHungUp);
            // Nothing of the station plays, and its end is no failure to show.
            QVERIFY(recordSink(servers->sink(), 1000ms).isSilent());
            QCOMPARE(held->streamConnection().currentStream(), radio::StreamId{0});
        } else {
            held->StartStream(servers->fake() + QStringLiteral("/icy.mp3"));
            QCOMPARE(station.end(), HeldStation::End::ListenerHungUp);
            QTRY_VERIFY_WITH_TIMEOUT(!held->streamConnection().isConnecting(), 20000);
            VERIFY_TONE(recordSink(servers->sink(), 1000ms), 440, 880);
            QCOMPARE(heldLog.withCode(radio::StreamTitle).value(0).text,
                     QStringLiteral("Kůň; it's"));
        }
        QVERIFY(heldLog.withCode(radio::StreamFailed).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStreamConnection)
#include "test_stream_connection.moc"

// What the radio reads from stations' bytes: titles, their encodings, ICY
// framing, playlists (HLS ones too) and the buffering percentage; and how
// reports reach the window thread.
#include "radioengine/HlsPlaylist.h"
#include "radioengine/HlsStream.h"
#include "radioengine/IcyDeframer.h"
#include "radioengine/Playlist.h"
#include "radioengine/StationText.h"
#include "radioengine/StreamConnection.h"
#include "radioengine/StreamReporter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTest>

#include <atomic>
#include <string>
#include <thread>

using radio::PlaylistKind;

// Needed so PlaylistKind and std::string values can be held in QVariant, as QTest's data columns
// require.
Q_DECLARE_METATYPE(radio::PlaylistKind)
Q_DECLARE_METATYPE(std::string)

class TestRadioParsing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The title is the text between "StreamTitle='" and the "';" that ends the field. A lone
    // apostrophe or semicolon inside does not end it.
    void streamTitle_data() {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("title");
        QTest::newRow("usual") << QByteArray("StreamTitle='Artist - Song';StreamUrl='';") << true
                               << QByteArray("Artist - Song");
        QTest::newRow("semicolon inside")
            << QByteArray("StreamTitle='A;B';") << true << QByteArray("A;B");
        // The apostrophe in "it's" is followed by "s", not ";", so the title runs on to the later
        // "';".
        QTest::newRow("apostrophe and semicolon")
            << QByteArray("StreamTitle='kůň; it's';StreamUrl='http://x/';") << true
            << QByteArray("kůň; it's");
        // The field is found wherever it stands among the others.
        QTest::newRow("after another field")
            << QByteArray("StreamUrl='x';StreamTitle='Song';") << true << QByteArray("Song");
        // An empty title still counts as found, unlike a block without the field.
        QTest::newRow("empty") << QByteArray("StreamTitle='';") << true << QByteArray();
        // With no closing "';" the title runs to the end of the block.
        QTest::newRow("unterminated")
            << QByteArray("StreamTitle='Half a ti") << true << QByteArray("Half a ti");
        QTest::newRow("no StreamTitle") << QByteArray("StreamUrl='x';") << false << QByteArray();
    }
    void streamTitle() {
        QFETCH(QByteArray, metadata);
        QFETCH(bool, found);
        QFETCH(QByteArray, title);
        const auto result = radio::extractStreamTitle(metadata.toStdString());
        QCOMPARE(result.has_value(), found);
        if (found)
            QCOMPARE(QByteArray::fromStdString(*result), title);
    }

    void stationText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Valid UTF-8 is taken as it is.
        QTest::newRow("UTF-8") << QString("Žluťoučký kůň").toUtf8() << "Žluťoučký kůň";
        // "Šťastný kůň" in Windows-1250: Š 0x8A, ť 0x9D, ů 0xF9.
        QTest::newRow("Windows-1250") << QByteArray("\x8A\x9D"
                                                    "astn\xFD k\xF9\xF2")
                                      << "Šťastný kůň";
        QTest::newRow("Latin-1") << QByteArray("Caf\xE9 Ni\xF1o") << "Café Niño";
        // Numeric character references are decoded, while the bytes around them are read as
        // Latin-1.
        QTest::newRow("numeric references, Latin-1 around")
            << QByteArray("P&#345;\xEDli&#353;") << "Příliš";
        QTest::newRow("hexadecimal reference") << QByteArray("&#x17E;") << "ž";
        // An ampersand that starts no complete reference stays as sent.
        QTest::newRow("not a reference") << QByteArray("R&B &#;") << "R&B &#;";
    }
    void stationText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(radio::decodeStationText(bytes.toStdString()), text);
    }

    // The first argument less the second, as a share of the third, rounded down. 48000 of 64000
    // gives 75; (60000 − 8000) / 64000 = 81.25 gives 81.
    void bufferFill() {
        QCOMPARE(radio::bufferFillPercent(48000, 0, 64000), std::optional<std::uint32_t>(75));
        QCOMPARE(radio::bufferFillPercent(60000, 8000, 64000), std::optional<std::uint32_t>(81));
        // An unknown buffer size must not divide by zero: buffering just ends.
        QCOMPARE(radio::bufferFillPercent(1000, 0, 0), std::nullopt);
    }

    // The deframer takes 4 audio bytes, then a length byte counting 16-byte units of metadata, and
    // repeats. Here \x01 announces 16 bytes, exactly "StreamTitle='a';". \0 announces none. The
    // byte 255 announces 4080 bytes, and "StreamTitle='" is 13 of them.
    void icyFramingSurvivesAnySplit() {
        // Audio "0123456789" in blocks of 4 with a title after each 4 bytes.
        const std::string block = std::string("\x01") + "StreamTitle='a';";
        std::string stream = "0123" + block + "4567" + std::string(1, '\0') + "89";
        std::string longMeta = "StreamTitle='" + std::string(255 * 16 - 13, 'x');
        // "ab" completes the third audio block "89ab" before the long metadata.
        stream += "ab" + std::string(1, char(255)) + longMeta;
        // Every chunk size from 1 byte to the whole stream, so every boundary falls inside a
        // block, a length byte and a title at least once.
        for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
            radio::IcyDeframer deframer(4);
            std::string audio;
            std::vector<std::string> metadata;
            for (std::size_t at = 0; at < stream.size(); at += chunk) {
                auto out = deframer.feed(std::string_view(stream).substr(at, chunk));
                audio += out.audio;
                metadata.insert(metadata.end(), out.metadata.begin(), out.metadata.end());
            }
            QCOMPARE(audio, std::string("0123456789ab"));
            // The zero-length block yields no metadata entry, so only two are found.
            QCOMPARE(metadata.size(), std::size_t{2});
            QCOMPARE(metadata[0], std::string("StreamTitle='a';"));
            QCOMPARE(metadata[1].size(), std::size_t{255 * 16});
        }
    }

    // A metaint of 0 means no framing at all: even bytes that look like metadata pass as audio.
    void withoutMetaintEverythingIsAudio() {
        radio::IcyDeframer deframer(0);
        const auto out = deframer.feed("StreamTitle='x';\x01\x02");
        QCOMPARE(out.audio, std::string("StreamTitle='x';\x01\x02"));
        QVERIFY(out.metadata.empty());
    }

    // The content type is used when it names a playlist, then the head of the content, then the
    // address's extension. An audio type overrides the extension, and HLS counts as a stream, not
    // a playlist.
    void playlistDetection_data() {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<PlaylistKind>("kind");
        QTest::newRow("pls by type") << "audio/x-scpls"
                                     << "http://a/x" << QByteArray("File1=") << PlaylistKind::Pls;
        // Parameters after ";" in the content type do not hide the type.
        QTest::newRow("m3u by type")
            << "audio/x-mpegurl; charset=utf-8"
            << "http://a/x" << QByteArray("http://b/") << PlaylistKind::M3u;
        QTest::newRow("asx sent as octet-stream")
            << "application/octet-stream"
            << "http://a/x" << QByteArray("<ASX version=\"3\">") << PlaylistKind::Asx;
        QTest::newRow("xspf by content")
            << "text/xml"
            << "http://a/x" << QByteArray("<?xml version=\"1.0\"?><playlist>")
            << PlaylistKind::Xspf;
        // The extension matches in any letter case, and the query after "?" is ignored.
        QTest::newRow("pls by extension")
            << "text/plain"
            << "http://a/listen.PLS?sid=1" << QByteArray("File1=http://b/") << PlaylistKind::Pls;
        QTest::newRow("audio wins over extension")
            << "audio/mpeg"
            << "http://a/x.m3u" << QByteArray("\xFF\xFB") << PlaylistKind::None;
        QTest::newRow("HLS is a stream")
            << "application/vnd.apple.mpegurl"
            << "http://a/x.m3u8" << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n") << PlaylistKind::None;
        QTest::newRow("plain audio")
            << "audio/aacp"
            << "http://a/stream" << QByteArray("\xFF\xF1") << PlaylistKind::None;
    }
    void playlistDetection() {
        QFETCH(QString, contentType);
        QFETCH(QString, address);
        QFETCH(QByteArray, head);
        QFETCH(PlaylistKind, kind);
        QCOMPARE(radio::detectPlaylist(contentType.toStdString(), address.toStdString(),
                                       head.toStdString()),
                 kind);
    }

    // Only http and https entries are kept; the rtsp entry and the local file name are dropped.
    // Surrounding blanks are trimmed.
    void playlistEntries_data() {
        QTest::addColumn<PlaylistKind>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("entries");
        // Entries come out ordered by their File number, not by line order; Title and
        // NumberOfEntries lines are no entries.
        QTest::newRow("pls, by number not line order")
            << PlaylistKind::Pls
            << QByteArray("[playlist]\r\nFile2=http://b/2\r\nTitle1=x\r\nFile1= http://a/1 \r\n"
                          "File3=rtsp://c/3\r\nNumberOfEntries=3\r\n")
            << QStringList{"http://a/1", "http://b/2"};
        QTest::newRow("pls, leading zeros in entry numbers")
            << PlaylistKind::Pls << QByteArray("File02=http://b/2\nFile001=http://a/1\n")
            << QStringList{"http://a/1", "http://b/2"};
        // Numbers no playlist can have: such a line is no entry, and the rest
        // of the playlist still plays.
        QTest::newRow("pls, entry number of 20 digits")
            << PlaylistKind::Pls
            << QByteArray(
                   "[playlist]\r\nFile99999999999999999999=http://x/\r\nFile1=http://a/1\r\n")
            << QStringList{"http://a/1"};
        // An entry number too long for any integer drops only its own line, and parsing does not
        // throw.
        QTest::newRow("pls, entry number of 300 digits")
            << PlaylistKind::Pls << (QByteArray("File") + QByteArray(300, '7') + "=http://x/\n")
            << QStringList{};
        // A backslash line, an entry number past any integer and an address cut short all yield no
        // entry, without throwing.
        QTest::newRow("pls, found by fuzzing")
            << PlaylistKind::Pls << QByteArray("\\=\\\rFile99999999999999999991=http://")
            << QStringList{};
        // Only ASCII digits make an entry number; a sign or a byte above 0x7F makes the line no
        // entry.
        QTest::newRow("pls, signs and bytes above 0x7F are no digits")
            << PlaylistKind::Pls
            << QByteArray("File-1=http://x/\nFile+2=http://y/\nFile\xB2=http://z/\n"
                          "File\xD9\xA3=http://w/\nFile3=http://a/3\n")
            << QStringList{"http://a/3"};
        // The byte order mark, the comment lines, the blank line and the local file name yield
        // nothing. The scheme matches in any letter case.
        QTest::newRow("m3u with comments")
            << PlaylistKind::M3u
            << QByteArray("\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1,Station\nhttp://a/1\n\nlocal.mp3\n"
                          "HTTPS://b/2\n")
            << QStringList{"http://a/1", "HTTPS://b/2"};
        // Tag and attribute names match in any case, both quote kinds work, and "&amp;" is decoded
        // in the address.
        QTest::newRow("asx in any letter case")
            << PlaylistKind::Asx
            << QByteArray("<asx version=\"3.0\"><Entry><REF HREF=\"http://a/1?x=1&amp;y=2\"/>"
                          "</Entry><entry><ref href='http://b/2'/></entry></asx>")
            << QStringList{"http://a/1?x=1&y=2", "http://b/2"};
        // The INI-like reference form of ASX lists its addresses as Ref lines.
        QTest::newRow("asx reference form")
            << PlaylistKind::Asx << QByteArray("[Reference]\r\nRef1=http://a/1\r\n")
            << QStringList{"http://a/1"};
        QTest::newRow("xspf") << PlaylistKind::Xspf
                              << QByteArray(
                                     "<?xml version=\"1.0\"?><playlist><trackList><track><location>"
                                     "http://a/1</location></track></trackList></playlist>")
                              << QStringList{"http://a/1"};
    }
    void playlistEntries() {
        QFETCH(PlaylistKind, kind);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, entries);
        QStringList found;
        for (const auto& entry : radio::playlistEntries(kind, text.toStdString()))
            found << QString::fromStdString(entry);
        QCOMPARE(found, entries);
    }

    // A live media playlist as ffmpeg writes it, with its numbering, the
    // target duration, and addresses relative to the playlist.
    void hlsMediaPlaylist() {
        // MEDIA-SEQUENCE numbers the first segment, and each next segment counts on from it: 41,
        // then 42. Addresses stay as written, relative to the playlist.
        const auto playlist = radio::parseHlsPlaylist("#EXTM3U\r\n#EXT-X-VERSION:3\r\n"
                                                      "#EXT-X-TARGETDURATION:2\r\n"
                                                      "#EXT-X-MEDIA-SEQUENCE:41\r\n"
                                                      "#EXTINF:2.000000,\r\nlive41.ts\r\n"
                                                      "#EXTINF:2.000000,\r\nlive42.ts\r\n");
        // A media playlist has segments and no variants.
        QVERIFY(playlist.variants.empty());
        QCOMPARE(playlist.segments.size(), 2u);
        QCOMPARE(playlist.segments[0].sequence, 41u);
        QCOMPARE(playlist.segments[1].sequence, 42u);
        QCOMPARE(playlist.segments[1].address, std::string("live42.ts"));
        QCOMPARE(playlist.targetSeconds, 2u);
        QVERIFY(!playlist.ended);
        QVERIFY(!playlist.unplayable);
    }

    // STREAM-INF attributes may come in any order, and each variant's address is the line after
    // its tag.
    void hlsMasterPlaylist() {
        const auto playlist = radio::parseHlsPlaylist(
            "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=140800,CODECS=\"mp4a.40.2\"\nlow/index.m3u8\n"
            "#EXT-X-STREAM-INF:CODECS=\"mp4a.40.5,x\",BANDWIDTH=64000\n"
            "https://cdn.example/high.m3u8?token=a,b\n");
        QVERIFY(playlist.segments.empty());
        QCOMPARE(playlist.variants.size(), 2u);
        QCOMPARE(playlist.variants[0].address, std::string("low/index.m3u8"));
        QCOMPARE(playlist.variants[0].bandwidth, 140800u);
        // A comma inside a quoted value does not end it.
        QCOMPARE(playlist.variants[1].bandwidth, 64000u);
        // The address line is taken whole, commas included.
        QCOMPARE(playlist.variants[1].address,
                 std::string("https://cdn.example/high.m3u8?token=a,b"));
    }

    // ENDLIST marks the playlist ended. A key other than METHOD=NONE, or an EXT-X-MAP init
    // section, makes it unplayable.
    void hlsPlaylistFlags_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("unplayable");
        QTest::newRow("ended") << QByteArray("#EXTM3U\n#EXTINF:2,\na.ts\n#EXT-X-ENDLIST\n") << true
                               << false;
        QTest::newRow("encrypted")
            << QByteArray("#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\n#EXTINF:2,\na.ts\n")
            << false << true;
        QTest::newRow("key NONE") << QByteArray(
                                         "#EXTM3U\n#EXT-X-KEY:METHOD=NONE\n#EXTINF:2,\na.ts\n")
                                  << false << false;
        QTest::newRow("fragmented MP4")
            << QByteArray("#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:2,\na.m4s\n") << false
            << true;
    }
    void hlsPlaylistFlags() {
        QFETCH(QByteArray, text);
        QFETCH(bool, ended);
        QFETCH(bool, unplayable);
        const auto playlist = radio::parseHlsPlaylist(text.toStdString());
        QCOMPARE(playlist.ended, ended);
        QCOMPARE(playlist.unplayable, unplayable);
    }

    // Hostile lists are cut to the latest segments; numbers that overflow
    // or are no numbers count as not given.
    void hlsPlaylistBounds() {
        // The sequence number overflows and the target duration is negative; both are taken as not
        // given.
        std::string text = "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:99999999999999999999999\n"
                           "#EXT-X-TARGETDURATION:-5\n";
        // Three times the limit plus 7, so the cut must drop segments from the front.
        const std::size_t count = 3 * radio::HlsPlaylist::mostSegments + 7;
        for (std::size_t i = 0; i < count; ++i)
            text += "#EXTINF:1,\ns" + std::to_string(i) + ".ts\n";
        // The overlong line becomes no segment, which is why the last segment is still "s"
        // followed by count − 1.
        text += std::string(radio::HlsPlaylist::longestAddress + 1, 'x') + "\n";
        const auto playlist = radio::parseHlsPlaylist(text);
        QCOMPARE(playlist.segments.size(), radio::HlsPlaylist::mostSegments);
        QCOMPARE(playlist.segments.back().address, "s" + std::to_string(count - 1) + ".ts");
        // With the overflowing sequence number taken as 0, segment i keeps number i, so the last
        // one is count − 1.
        QCOMPARE(playlist.segments.back().sequence, count - 1);
        // The negative duration gives 0.
        QCOMPARE(playlist.targetSeconds, 0u);

        // Twice the variant limit; only mostVariants remain.
        std::string masters = "#EXTM3U\n";
        for (std::size_t i = 0; i < 2 * radio::HlsPlaylist::mostVariants; ++i)
            masters += "#EXT-X-STREAM-INF:BANDWIDTH=1\nv" + std::to_string(i) + ".m3u8\n";
        QCOMPARE(radio::parseHlsPlaylist(masters).variants.size(),
                 radio::HlsPlaylist::mostVariants);
    }

    // HLS needs the #EXTM3U header, which a byte order mark may precede, and at least one EXT-X-
    // tag. EXTINF alone is plain M3U, and a tag without the header is not enough.
    void hlsDetection_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("hls");
        QTest::newRow("media") << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n") << true;
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n#EXT-X-TARGETDURATION:2\r\n") << true;
        QTest::newRow("plain m3u") << QByteArray("#EXTM3U\n#EXTINF:-1,Radio\nhttp://x/\n") << false;
        QTest::newRow("tag without header") << QByteArray("#EXT-X-VERSION:3\n") << false;
    }
    void hlsDetection() {
        QFETCH(QByteArray, head);
        QFETCH(bool, hls);
        QCOMPARE(radio::isHlsPlaylist(head.toStdString()), hls);
    }

    // References resolve against the playlist's address without its query. The result keeps the
    // base's scheme, host and port unless the reference gives its own. Only http and https results
    // are allowed.
    void addressesResolveAgainstThePlaylist_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("resolved"); // empty: refused
        const QString base = QStringLiteral("http://radio.example:8000/hls/live.m3u8?t=1");
        QTest::newRow("same folder") << "live7.ts"
                                     << "http://radio.example:8000/hls/live7.ts";
        QTest::newRow("from the root") << "/seg/7.ts"
                                       << "http://radio.example:8000/seg/7.ts";
        QTest::newRow("up a folder") << "../a/7.ts"
                                     << "http://radio.example:8000/a/7.ts";
        QTest::newRow("absolute https") << "https://cdn.example/7.ts"
                                        << "https://cdn.example/7.ts";
        // A reference starting with "//" takes the base's scheme, http here.
        QTest::newRow("no scheme") << "//cdn.example/7.ts"
                                   << "http://cdn.example/7.ts";
        // Schemes other than http and https give no result at all.
        QTest::newRow("file address") << "file:///etc/passwd"
                                      << "";
        QTest::newRow("other scheme") << "ftp://cdn.example/7.ts"
                                      << "";
    }
    void addressesResolveAgainstThePlaylist() {
        QFETCH(QString, reference);
        QFETCH(QString, resolved);
        const auto result = radio::resolveAddress("http://radio.example:8000/hls/live.m3u8?t=1",
                                                  reference.toStdString());
        // A refused reference must give no value, not an empty string.
        QCOMPARE(result.has_value(), !resolved.isEmpty());
        if (result)
            QCOMPARE(QString::fromStdString(*result), resolved);
    }

    void playlistsFoundByFuzzingParseWithoutThrowing() {
        // These once threw on the connection thread and ended the program.
        const QDir folder(QStringLiteral(FUZZ_CORPUS_DIR "/playlist/regressions"));
        const QStringList names = folder.entryList(QDir::Files);
        // An empty folder fails and shows its path, so a wrong FUZZ_CORPUS_DIR cannot pass with no
        // files.
        QVERIFY2(!names.isEmpty(), qPrintable(folder.path()));
        for (const QString& name : names) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const std::string text = file.readAll().toStdString();
            // Each file goes through all four parsers, whatever kind it looks like.
            for (const auto kind :
                 {PlaylistKind::Pls, PlaylistKind::M3u, PlaylistKind::Asx, PlaylistKind::Xspf}) {
                try {
                    radio::playlistEntries(kind, text);
                } catch (const std::exception& error) {
                    // The failure names the file and the exception text.
                    QFAIL(
                        qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(error.what())));
                }
            }
        }
    }

    void aReportHandledInsideAnotherKeepsThatOnesSenderWaiting() {
        // The window handles a failure with message boxes, whose event loop
        // delivers the reports of other threads meanwhile. The failure's
        // sender must still wait until its own report is through.
        radio::StreamReporter reporter;
        // Atomic because the failing thread writes it while this thread reads it.
        std::atomic<bool> failureSenderReleased = false;
        // Starts true, so the test also fails if the handler never reaches its check.
        bool releasedTooEarly = true;
        // The handler runs on this thread; the title report below reaches it too and returns at
        // once.
        QObject::connect(&reporter, &radio::StreamReporter::streamInfo, &reporter,
                         [&](int code, qint64, const QString&) {
                             if (code != radio::StreamFailed)
                                 return;
                             QEventLoop box;
                             // A second thread sends a title while the failure is still being
                             // handled.
                             std::thread other([&] {
                                 reporter.report(radio::StreamTitle, 0, QStringLiteral("x"));
                             });
                             // The nested loop ends on the next delivered report, which is the
                             // title.
                             QObject::connect(&reporter, &radio::StreamReporter::streamInfo, &box,
                                              &QEventLoop::quit);
                             box.exec(); // returns once the title went through
                             other.join();
                             QTest::qWait(100); // time for a wrongly released sender to run
                             releasedTooEarly = failureSenderReleased;
                         });
        // The failing thread's report returns only once the handler is done, and only then does it
        // set the flag.
        std::thread failing([&] {
            reporter.report(radio::StreamFailed, 5);
            failureSenderReleased = true;
        });
        // QTRY_VERIFY runs the event loop, which delivers the failure and lets the handler run.
        QTRY_VERIFY(failureSenderReleased);
        failing.join();
        QVERIFY(!releasedTooEarly);
    }
};

// Nothing here needs widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestRadioParsing)
#include "test_radio_parsing.moc"

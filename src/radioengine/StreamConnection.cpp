#include "radioengine/StreamConnection.h"

#include "radioengine/StationText.h"
#include "radioengine/StreamReporter.h"

#include <chrono>

namespace radio {

using namespace std::chrono_literals;

std::optional<std::uint32_t> bufferFillPercent(std::uint64_t downloaded, std::uint64_t decoded,
                                               std::uint64_t bufferSize) {
    if (bufferSize == 0)
        return std::nullopt;
    const std::uint64_t waiting = downloaded > decoded ? downloaded - decoded : 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(waiting * 100 / bufferSize, 100));
}

StreamConnection::StreamConnection(AudioEngine& engine_, StreamReporter& reporter_)
    : engine(engine_), reporter(reporter_) {}

StreamConnection::~StreamConnection() {
    reporter.close();
    if (worker.joinable())
        worker.join();
    // The stream's title callback points here.
    engine.freeStream(StreamHandle.exchange(0));
}

StreamConnection::StartResult StreamConnection::StartStream(const QString& address) {
    if (ConnectThread)
        return StartResult::Busy;
    // The previous worker has cleared ConnectThread as its last act, so this
    // wait is only for its thread to end.
    if (worker.joinable())
        worker.join();
    ConnectThread = true;
    // The worker keeps its own copy: the station list may be reloaded meanwhile.
    worker = std::thread(
        [this, copy = address.toUtf8().toStdString()]() mutable { StreamWorker(std::move(copy)); });
    return StartResult::Started;
}

void StreamConnection::StreamWorker(std::string address) {
    engine.freeStream(StreamHandle.exchange(0));
    reporter.report(StreamConnecting, 0);
    const StreamId stream = engine.createUrlStream(
        address, [this](std::string_view text) { DownloadStatusProc(text); });
    StreamHandle = stream;
    if (stream == 0) {
        reporter.report(StreamFailed, lastEngineError());
    } else {
        bufferStream(stream);
        reportHeaders(stream);
        ParseStreamTitle();
        engine.setMetaSync(stream, [this](StreamId id) { MetaSyncProc(id); });
        engine.play(stream);
    }
    ConnectThread = false;
}

void StreamConnection::bufferStream(StreamId stream) {
    while (!reporter.isClosed()) {
        const auto end = engine.filePosition(stream, FilePosition::End);
        const auto downloaded = engine.filePosition(stream, FilePosition::Download);
        const auto decoded = engine.filePosition(stream, FilePosition::Current);
        if (!end || !downloaded || !decoded)
            return;
        const auto percent = bufferFillPercent(*downloaded, *decoded, *end);
        if (!percent)
            return;
        reporter.report(StreamBuffering, *percent);
        if (*percent > 75)
            return;
        // Rather than spin, look again when more has come in.
        engine.waitForDownload(stream, *downloaded, 100ms);
    }
}

void StreamConnection::reportHeaders(StreamId stream) {
    auto headers = engine.tags(stream, TagKind::Icy);
    if (!headers)
        headers = engine.tags(stream, TagKind::Http);
    if (!headers)
        return;
    constexpr std::string_view name = "icy-name:";
    constexpr std::string_view bitrate = "icy-br:";
    for (const std::string& header : *headers) {
        const std::string_view text(header);
        if (text.starts_with(name))
            reporter.report(StreamStationName, 0, decodeStationText(text.substr(name.size())));
        else if (text.starts_with(bitrate))
            reporter.report(StreamBitrate, 0,
                            QStringLiteral("bitrate: ") +
                                decodeStationText(text.substr(bitrate.size())));
    }
}

void StreamConnection::DownloadStatusProc(std::string_view statusText) {
    reporter.report(StreamServerStatus, 0, decodeStationText(statusText));
}

void StreamConnection::MetaSyncProc(StreamId) {
    ParseStreamTitle();
}

void StreamConnection::ParseStreamTitle() {
    const auto metadata = engine.tags(StreamHandle, TagKind::Meta);
    if (!metadata || metadata->empty())
        return;
    if (const auto title = extractStreamTitle(metadata->front()))
        reporter.report(StreamTitle, 0, decodeStationText(*title));
}

} // namespace radio

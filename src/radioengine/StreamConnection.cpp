#include "radioengine/StreamConnection.h"

#include "radioengine/StationText.h"
#include "radioengine/StreamReporter.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace radio {

using namespace std::chrono_literals;

std::optional<std::uint32_t> bufferFillPercent(std::uint64_t downloaded, std::uint64_t decoded,
                                               std::uint64_t bufferSize) {
    if (bufferSize == 0)
        return std::nullopt;
    const std::uint64_t waiting = downloaded > decoded ? downloaded - decoded : 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(waiting * 100 / bufferSize, 100));
}

std::chrono::milliseconds reconnectPause(std::size_t failedTries) {
    // Quick at first, for a short drop; then steady, so that a station gone
    // for a while comes back within seconds of its return without the
    // server being pressed.
    constexpr std::chrono::milliseconds pauses[] = {1s, 2s, 4s, 8s, 10s};
    return pauses[std::min(failedTries, std::size(pauses) - 1)];
}

StreamConnection::StreamConnection(AudioEngine& engine_, StreamReporter& reporter_)
    : engine(engine_), reporter(reporter_) {}

StreamConnection::~StreamConnection() {
    {
        std::lock_guard lock(mutex);
        ending = true;
        ++latestRequest;
        engine.cancelOpenings();
    }
    requested.notify_all();
    if (worker.joinable())
        worker.join();
    // The stream's title callback points here.
    engine.freeStream(StreamHandle.exchange(0));
}

void StreamConnection::StartStream(const QString& address) {
    // The worker keeps its own copy: the station list may be reloaded meanwhile.
    std::string copy = address.toUtf8().toStdString();
    {
        std::lock_guard lock(mutex);
        // Called off before the new request is there to take, so that only
        // the old connection's opening is cut short.
        ++latestRequest;
        engine.cancelOpenings();
        pendingAddress = std::move(copy);
        ConnectThread = true;
        if (!worker.joinable())
            worker = std::thread([this] {
                // The thread's entry; each connection has its own guard inside.
                try {
                    workerLoop();
                } catch (...) {
                    ConnectThread = false;
                }
            });
    }
    requested.notify_all();
}

void StreamConnection::CancelConnection() {
    {
        std::lock_guard lock(mutex);
        ++latestRequest;
        pendingAddress.reset();
        engine.cancelOpenings();
        ConnectThread = false;
    }
    // Ends a wait for the next try.
    requested.notify_all();
}

bool StreamConnection::isCurrent(Request request) const {
    std::lock_guard lock(mutex);
    return request == latestRequest && !ending;
}

void StreamConnection::reportFor(Request request, int code, qint64 number, const QString& text) {
    if (isCurrent(request))
        reporter.report(code, number, text, [this, request] { return isCurrent(request); });
}

void StreamConnection::workerLoop() {
    for (;;) {
        std::string address;
        Request request = 0;
        {
            std::unique_lock lock(mutex);
            requested.wait(lock, [this] { return ending || pendingAddress; });
            if (ending)
                return;
            address = std::move(*pendingAddress);
            pendingAddress.reset();
            request = latestRequest;
        }
        runGuarded(address, request);
        settle(request);
    }
}

void StreamConnection::settle(Request request) {
    std::lock_guard lock(mutex);
    if (request == latestRequest)
        ConnectThread = false;
}

void StreamConnection::runGuarded(const std::string& address, Request request) {
    // The thread's entry for one connection: whatever fails in here is
    // reported as a failed connection, and the worker goes on to the next.
    try {
        StreamWorker(address, request);
    } catch (...) {
        try {
            reportFor(request, StreamFailed, static_cast<int>(EngineError::Internal));
        } catch (...) {
            // Not even that could be said; the window's state stays as it was.
        }
    }
}

void StreamConnection::StreamWorker(const std::string& address, Request request) {
    engine.freeStream(StreamHandle.exchange(0));
    const bool playing = connectAndPlay(address, request, Try::First);
    settle(request);
    if (playing)
        keepPlaying(address, request);
}

bool StreamConnection::connectAndPlay(const std::string& address, Request request, Try attempt) {
    reportFor(request, StreamConnecting, 0);
    const StreamId stream = engine.createUrlStream(
        address, [this, request](std::string_view text) { DownloadStatusProc(text, request); });
    if (stream == 0) {
        // A station that played and is gone for a while is no news worth a box.
        if (attempt == Try::First)
            reportFor(request, StreamFailed, lastEngineError());
        return false;
    }
    // A stream kept after its connection was called off would play on its own.
    auto abandon = [&] {
        if (isCurrent(request))
            return false;
        engine.freeStream(stream);
        StreamHandle = 0;
        return true;
    };
    if (abandon())
        return false;
    StreamHandle = stream;
    bufferStream(stream, request);
    if (abandon())
        return false;
    reportHeaders(stream, request);
    ParseStreamTitle(request);
    engine.setMetaSync(stream, [this](StreamId id) { MetaSyncProc(id); });
    engine.setEndSync(stream, [this](StreamId id) { StreamEndProc(id); });
    engine.play(stream);
    // Called off while it started: the radio may already have been silenced
    // before this stream began, so it must not go on playing.
    return !abandon();
}

void StreamConnection::keepPlaying(const std::string& address, Request request) {
    // A stream that plays for a while has proven the station back: the
    // pauses start short again. One that ends at once keeps them growing,
    // so that a server taking and dropping every listener is not pressed.
    constexpr auto provenAfter = 30s;
    std::size_t failedTries = 0;
    for (;;) {
        const auto started = std::chrono::steady_clock::now();
        if (!waitForEnd(request))
            return;
        if (std::chrono::steady_clock::now() - started >= provenAfter)
            failedTries = 0;
        engine.freeStream(StreamHandle.exchange(0));
        do {
            if (!waitBeforeRetry(request, reconnectPause(failedTries++)))
                return;
        } while (!connectAndPlay(address, request, Try::Again));
    }
}

bool StreamConnection::waitForEnd(Request request) {
    std::unique_lock lock(mutex);
    requested.wait(
        lock, [&] { return ending || request != latestRequest || endedStream == StreamHandle; });
    return !ending && request == latestRequest;
}

bool StreamConnection::waitBeforeRetry(Request request, std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex);
    // A monotonic deadline: a change of the wall clock neither hurries nor holds the try.
    return !requested.wait_for(lock, pause, [&] { return ending || request != latestRequest; });
}

void StreamConnection::StreamEndProc(StreamId stream) {
    // Runs on the stream's decoding thread: it only wakes the worker.
    {
        std::lock_guard lock(mutex);
        endedStream = stream;
    }
    requested.notify_all();
}

void StreamConnection::bufferStream(StreamId stream, Request request) {
    while (!reporter.isClosed() && isCurrent(request)) {
        const auto end = engine.filePosition(stream, FilePosition::End);
        const auto downloaded = engine.filePosition(stream, FilePosition::Download);
        const auto decoded = engine.filePosition(stream, FilePosition::Current);
        if (!end || !downloaded || !decoded)
            return;
        const auto percent = bufferFillPercent(*downloaded, *decoded, *end);
        if (!percent)
            return;
        reportFor(request, StreamBuffering, *percent);
        if (*percent > 75)
            return;
        // Rather than spin, look again when more has come in.
        engine.waitForDownload(stream, *downloaded, 100ms);
    }
}

void StreamConnection::reportHeaders(StreamId stream, Request request) {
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
            reportFor(request, StreamStationName, 0, decodeStationText(text.substr(name.size())));
        else if (text.starts_with(bitrate))
            reportFor(request, StreamBitrate, 0,
                      QStringLiteral("bitrate: ") + decodeStationText(text.substr(bitrate.size())));
    }
}

void StreamConnection::DownloadStatusProc(std::string_view statusText, Request request) {
    // Runs on the download thread, inside libcurl: nothing may be thrown back.
    try {
        reportFor(request, StreamServerStatus, 0, decodeStationText(statusText));
    } catch (...) {
    }
}

void StreamConnection::MetaSyncProc(StreamId) {
    // Runs on the download thread: a title that cannot be reported is skipped.
    try {
        ParseStreamTitle();
    } catch (...) {
    }
}

void StreamConnection::ParseStreamTitle(std::optional<Request> request) {
    const auto metadata = engine.tags(StreamHandle, TagKind::Meta);
    if (!metadata || metadata->empty())
        return;
    const auto title = extractStreamTitle(metadata->front());
    if (!title)
        return;
    if (request)
        reportFor(*request, StreamTitle, 0, decodeStationText(*title));
    else
        reporter.report(StreamTitle, 0, decodeStationText(*title));
}

} // namespace radio

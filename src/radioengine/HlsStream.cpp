#include "radioengine/HlsStream.h"

#include <curl/curl.h>

#include <algorithm>

namespace radio {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// How many segments before the newest a live stream starts: enough to fill
// the buffer at once, as other players do.
constexpr std::size_t segmentsBehindLive = 3;

} // namespace

std::optional<std::string> resolveAddress(const std::string& base, const std::string& reference) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // Set on top of an address, a relative one is resolved against it.
    if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* scheme = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        return std::nullopt;
    const std::string schemeText(scheme);
    curl_free(scheme);
    if (schemeText != "http" && schemeText != "https")
        return std::nullopt;
    char* whole = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &whole, 0) != CURLUE_OK)
        return std::nullopt;
    std::string result(whole);
    curl_free(whole);
    return result;
}

std::optional<std::string> readWhole(HttpDownload& download, std::size_t limit) {
    std::string text;
    char chunk[4096];
    while (text.size() < limit) {
        const auto count =
            download.buffer().read(chunk, std::min(sizeof chunk, limit - text.size()));
        if (count == DownloadBuffer::aborted)
            return std::nullopt;
        if (count == DownloadBuffer::endOfData)
            break;
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

HlsStream::HlsStream(std::string address_, HlsPlaylist playlist, const NetworkSettings& settings_,
                     std::size_t bufferBytes)
    : address(std::move(address_)), settings(settings_), first(std::move(playlist)),
      output(bufferBytes) {
    thread = std::thread([this] { run(); });
}

HlsStream::~HlsStream() {
    cancelAndWait();
}

void HlsStream::cancel() {
    std::lock_guard lock(mutex);
    cancelled = true;
    output.abort();
    if (current)
        current->cancel();
    cancelledChanged.notify_all();
}

void HlsStream::cancelAndWait() {
    cancel();
    std::lock_guard lock(joining);
    if (thread.joinable())
        thread.join();
}

bool HlsStream::hasEnded() const {
    std::lock_guard lock(mutex);
    return ended;
}

void HlsStream::run() {
    // The thread's entry: whatever fails in here ends the stream, never the program.
    try {
        play();
    } catch (...) {
    }
    std::lock_guard lock(mutex);
    ended = true;
    output.finish();
}

void HlsStream::setMetadataCallback(MetadataCallback callback) {
    streamMetadata.setCallback(std::move(callback));
}

std::optional<std::string> HlsStream::metadata() const {
    return streamMetadata.latest();
}

void HlsStream::takeStreamTitle(const std::string& title) {
    streamMetadata.publishTitle(title);
}

bool HlsStream::hasBeenCancelled() const {
    std::lock_guard lock(mutex);
    return cancelled;
}

bool HlsStream::pause(std::chrono::milliseconds length) {
    std::unique_lock lock(mutex);
    return !cancelledChanged.wait_for(lock, length, [this] { return cancelled; });
}

std::unique_ptr<HttpDownload> HlsStream::startDownload(const std::string& from) {
    auto download = std::make_unique<HttpDownload>(from, settings, nullptr);
    std::lock_guard lock(mutex);
    if (cancelled)
        download->cancel();
    current = download.get();
    return download;
}

bool HlsStream::copySegment(const std::string& segmentAddress) {
    auto download = startDownload(segmentAddress);
    bool copied = false;
    if (download->waitForReply() == EngineError::Ok) {
        char chunk[16384];
        for (;;) {
            const auto count = download->buffer().read(chunk, sizeof chunk);
            if (count == DownloadBuffer::aborted || count == DownloadBuffer::endOfData)
                break;
            if (!output.write(chunk, static_cast<std::size_t>(count)))
                break;
            copied = true;
        }
        // A segment cut short counts as had: what came of it plays.
        copied = copied && download->endReason() != EngineError::Cancelled;
    }
    std::lock_guard lock(mutex);
    current = nullptr;
    return copied;
}

std::optional<HlsPlaylist> HlsStream::fetchPlaylist() {
    auto download = startDownload(address);
    std::optional<HlsPlaylist> playlist;
    if (download->waitForReply() == EngineError::Ok) {
        if (const auto text = readWhole(*download, longestHlsPlaylist))
            playlist = parseHlsPlaylist(*text);
    }
    std::lock_guard lock(mutex);
    current = nullptr;
    return playlist;
}

void HlsStream::play() {
    HlsPlaylist playlist = std::move(first);
    // Where to go on: a live stream a few segments before its newest.
    std::uint64_t next = 0;
    if (!playlist.segments.empty()) {
        const std::size_t start = playlist.ended || playlist.segments.size() <= segmentsBehindLive
                                      ? 0
                                      : playlist.segments.size() - segmentsBehindLive;
        next = playlist.segments[start].sequence;
    }
    // The playlist should bring a new segment every target duration; one
    // that brings none for several, or can no longer be had, has gone.
    const auto target =
        std::chrono::seconds(std::clamp<std::uint32_t>(playlist.targetSeconds, 1, 30));
    const auto givenUpAfter =
        std::max<std::chrono::milliseconds>(3 * target, settings.stallTimeout);
    auto lastNew = std::chrono::steady_clock::now();
    std::size_t failedSegments = 0;
    for (;;) {
        bool gotNew = false;
        for (const auto& segment : playlist.segments) {
            if (segment.sequence < next)
                continue;
            const auto segmentAddress = resolveAddress(address, segment.address);
            next = segment.sequence + 1;
            gotNew = true;
            if (!segmentAddress)
                continue;
            if (copySegment(*segmentAddress)) {
                failedSegments = 0;
            } else {
                if (hasBeenCancelled())
                    return;
                // A few lost segments are a gap in the sound; many, a stream gone.
                if (++failedSegments > 3)
                    return;
            }
        }
        if (playlist.ended)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (gotNew)
            lastNew = now;
        else if (now - lastNew > givenUpAfter)
            return;
        // Fetched again after a target duration, or half of one when
        // nothing was new, as the format asks of players.
        if (!pause(gotNew ? std::chrono::milliseconds(target)
                          : std::chrono::milliseconds(target) / 2))
            return;
        auto fresh = fetchPlaylist();
        if (!fresh) {
            if (hasBeenCancelled())
                return;
            continue; // counts as nothing new
        }
        // A stream that started over (its numbers went back) is followed from its start.
        if (!fresh->segments.empty() && fresh->segments.back().sequence + 1 < next)
            next = fresh->segments.front().sequence;
        playlist = std::move(*fresh);
    }
}

} // namespace radio

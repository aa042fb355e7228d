#pragma once

#include "radioengine/DownloadBuffer.h"
#include "radioengine/HlsPlaylist.h"
#include "radioengine/HttpDownload.h"
#include "radioengine/StreamMetadata.h"
#include "radioengine/StreamSource.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace radio {

// `reference` (absolute or relative, as a playlist writes it) made absolute
// against `base`; nothing unless the result is an http or https address.
std::optional<std::string> resolveAddress(const std::string& base, const std::string& reference);

// The most of a playlist the radio reads: a station's list is a few
// kilobytes; an HLS list of a thousand segments some tens.
constexpr std::size_t longestPlaylist = 64 * 1024;
constexpr std::size_t longestHlsPlaylist = 256 * 1024;

// Reads a reply's body to its end or to `limit` bytes. Nothing when the
// download was cancelled.
std::optional<std::string> readWhole(HttpDownload& download, std::size_t limit);

// A live HLS stream as one run of bytes for the decoder: a thread fetches the
// media playlist again and again and each new segment (MPEG-TS or ADTS) in
// turn, and writes their bytes one after the other into the buffer. A live
// stream starts a few segments before its newest, as players do; a playlist
// with an end plays from its start. It ends when the playlist ends, or when
// it brings no new segment for a long while or can no longer be fetched.
class HlsStream : public StreamSource {
public:
    // `playlist` was read from `address` (after any redirect).
    HlsStream(std::string address, HlsPlaylist playlist, const NetworkSettings& settings,
              std::size_t bufferBytes);
    ~HlsStream() override;

    DownloadBuffer& buffer() override { return output; }
    void cancel() override;
    void cancelAndWait() override;
    void setMetadataCallback(MetadataCallback callback) override;
    std::vector<std::string> headers() const override { return {}; }
    bool isIcyReply() const override { return false; }
    std::optional<std::string> metadata() const override;
    void takeStreamTitle(const std::string& title) override;
    bool hasEnded() const override;

private:
    void run();
    void play();
    // Writes one segment's bytes into the buffer; false when it could not be had.
    bool copySegment(const std::string& segmentAddress);
    // A playlist fetched again; nothing when that failed.
    std::optional<HlsPlaylist> fetchPlaylist();
    // Waits, unless cancelled first (false).
    bool pause(std::chrono::milliseconds length);
    // Starts a download that cancel() reaches.
    std::unique_ptr<HttpDownload> startDownload(const std::string& address);
    bool hasBeenCancelled() const;

    const std::string address;
    const NetworkSettings settings;
    HlsPlaylist first;
    DownloadBuffer output;

    mutable std::mutex mutex;
    std::condition_variable cancelledChanged;
    bool cancelled = false;
    bool ended = false;
    HttpDownload* current = nullptr; // the download under way, to cancel
    StreamMetadata streamMetadata;
    std::mutex joining;
    std::thread thread;
};

} // namespace radio

#pragma once

#include "radioengine/DownloadBuffer.h"
#include "radioengine/EngineError.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct curl_slist;

namespace radio {

struct NetworkSettings {
    std::chrono::milliseconds connectTimeout{10000};
    // A server that sends nothing for this long has gone: the download ends.
    std::chrono::seconds stallTimeout{15};
    // How much audio the download buffer holds, at the station's bit rate.
    std::chrono::milliseconds bufferLength{3000};
};

// One HTTP(S) download on a thread of its own, feeding a DownloadBuffer with
// the body (ICY metadata taken out). Shoutcast's "ICY 200 OK" replies,
// redirects and the system's proxy settings are handled by libcurl. The object
// can be cancelled from any thread and then lets go of every waiting party at
// once; destroying it cancels and waits for its thread.
class HttpDownload {
public:
    // A reply with more header lines or bytes than these is taken for a bad one.
    static constexpr std::size_t mostHeaderLines = 100;
    static constexpr std::size_t mostHeaderBytes = 32 * 1024;
    // The metadata interval of real stations is a few kilobytes.
    static constexpr std::size_t longestMetaint = 1024 * 1024;

    // Called on the download thread with each reply's status line, redirects included.
    using StatusCallback = std::function<void(std::string_view statusLine)>;
    // Called on the download thread when the stream's metadata text changes.
    using MetadataCallback = std::function<void()>;

    HttpDownload(std::string address, const NetworkSettings& settings, StatusCallback onStatus);
    ~HttpDownload();
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    // Blocks until the body of the final reply begins (Ok), or the transfer
    // fails or is cancelled (the reason).
    EngineError waitForReply();
    void cancel();
    // Cancels and waits until the download thread has ended, so that no
    // callback is still running. Must not run on the download thread itself.
    void cancelAndWait();

    // Valid once waitForReply() gave Ok.
    DownloadBuffer& buffer();

    void setMetadataCallback(MetadataCallback callback);
    std::string contentType() const;
    std::string address() const { return requested; }
    // The final reply's header lines, its status line first.
    std::vector<std::string> headers() const;
    // Whether the final reply was a Shoutcast "ICY 200 OK" one.
    bool isIcyReply() const;
    // The latest metadata text, if any block has come.
    std::optional<std::string> metadata() const;
    // A title the stream carries inside its audio (the comments of an Ogg
    // stream): kept as the latest metadata, in the form an ICY block has, and
    // told to the metadata callback, as a block that brings it would be.
    void takeStreamTitle(const std::string& title);
    bool hasEnded() const;

private:
    struct Curl;
    void run();
    void transfer();
    void endWith(EngineError error);
    std::size_t onHeader(std::string_view line);
    std::size_t onBody(const char* data, std::size_t length);
    // false when the reply cannot be taken as a stream
    bool startBody();

    const std::string requested;
    const NetworkSettings settings;
    const StatusCallback onStatus;
    std::unique_ptr<Curl> curl;

    mutable std::mutex mutex;
    std::condition_variable stateChanged;
    std::vector<std::string> replyHeaders;
    std::size_t replyHeaderBytes = 0;
    bool icyReply = false;
    // Set when this side found the reply bad and stopped the transfer.
    EngineError refused = EngineError::Ok;
    std::unique_ptr<DownloadBuffer> body;
    std::unique_ptr<class IcyDeframer> deframer;
    std::optional<std::string> latestMetadata;
    MetadataCallback onMetadata;
    bool ended = false;
    EngineError endError = EngineError::Ok;
    std::atomic<bool> cancelled{false};
    std::mutex joining; // two parties may wait for the thread at once
    std::thread thread;
};

} // namespace radio

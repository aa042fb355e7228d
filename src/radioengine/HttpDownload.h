#pragma once

#include "radioengine/DownloadBuffer.h"
#include "radioengine/EngineError.h"
#include "radioengine/StreamMetadata.h"
#include "radioengine/StreamSource.h"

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

// The environment variable's value; empty when it is not set.
std::string environmentText(const char* name);

struct NetworkSettings {
    std::chrono::milliseconds connectTimeout{10000};
    // A server that sends nothing for this long has gone: the download ends
    // with Timeout. Measured on the boot-time clock, so that time asleep counts.
    std::chrono::seconds stallTimeout{15};
    // How much audio the download buffer holds, at the station's bit rate.
    std::chrono::milliseconds bufferLength{3000};
    // Where the certificate authorities trusted for HTTPS are, when not in
    // libcurl's own bundle: OpenSSL's variables say so for every program
    // (a company's own authority, say), but libcurl does not read them.
    // Certificates are checked whatever these say.
    std::string certificateFile = environmentText("SSL_CERT_FILE");
    std::string certificateFolder = environmentText("SSL_CERT_DIR");
};

// One HTTP(S) download on a thread of its own, feeding a DownloadBuffer with
// the body (ICY metadata taken out). Shoutcast's "ICY 200 OK" replies,
// redirects and the system's proxy settings are handled by libcurl. The object
// can be cancelled from any thread and then lets go of every waiting party at
// once; destroying it cancels and waits for its thread.
class HttpDownload : public StreamSource {
public:
    // A reply with more header lines or bytes than these is taken for a bad one.
    static constexpr std::size_t mostHeaderLines = 100;
    static constexpr std::size_t mostHeaderBytes = 32 * 1024;
    // The metadata interval of real stations is a few kilobytes.
    static constexpr std::size_t longestMetaint = 1024 * 1024;

    // Called on the download thread with each reply's status line, redirects included.
    using StatusCallback = std::function<void(std::string_view statusLine)>;
    HttpDownload(std::string address, const NetworkSettings& settings, StatusCallback onStatus);
    ~HttpDownload() override;

    // Blocks until the body of the final reply begins (Ok), or the transfer
    // fails or is cancelled (the reason).
    EngineError waitForReply();
    void cancel() override;
    void cancelAndWait() override;

    // Valid once waitForReply() gave Ok.
    DownloadBuffer& buffer() override;

    void setMetadataCallback(MetadataCallback callback) override;
    std::string contentType() const;
    std::string address() const { return requested; }
    // Where the final reply came from, redirects followed; valid once
    // waitForReply() gave Ok. Relative addresses in the body start here.
    std::string finalAddress() const;
    // The final reply's header lines, its status line first.
    std::vector<std::string> headers() const override;
    // Whether the final reply was a Shoutcast "ICY 200 OK" one.
    bool isIcyReply() const override;
    // The latest metadata text, if any block has come.
    std::optional<std::string> metadata() const override;
    void takeStreamTitle(const std::string& title) override;
    bool hasEnded() const override;
    // Why the download ended; Ok while it runs or when the body simply ended.
    EngineError endReason() const;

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
    std::string effectiveAddress;
    std::size_t replyHeaderBytes = 0;
    bool icyReply = false;
    // Set when this side found the reply bad and stopped the transfer.
    EngineError refused = EngineError::Ok;
    std::unique_ptr<DownloadBuffer> body;
    std::unique_ptr<class IcyDeframer> deframer;
    StreamMetadata streamMetadata;
    bool ended = false;
    EngineError endError = EngineError::Ok;
    std::atomic<bool> cancelled{false};
    // When bytes last came, on the boot-time clock; only the download thread uses it.
    std::chrono::nanoseconds lastReceived{};
    std::mutex joining; // two parties may wait for the thread at once
    std::thread thread;
};

} // namespace radio

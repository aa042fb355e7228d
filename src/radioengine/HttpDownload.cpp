#include "radioengine/HttpDownload.h"

#include "core/MonotonicClock.h"
#include "radioengine/IcyDeframer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>

namespace radio {
namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// The value of header `name` ("icy-metaint") in any letter case.
std::optional<std::string_view> headerValue(const std::vector<std::string>& headers,
                                            std::string_view name) {
    for (const std::string& header : headers) {
        if (header.size() <= name.size() || header[name.size()] != ':')
            continue;
        if (std::equal(name.begin(), name.end(), header.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            std::string_view value(header);
            value.remove_prefix(name.size() + 1);
            value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
            return value;
        }
    }
    return std::nullopt;
}

// The header's value as a whole decimal number; none when the header is
// missing or its value is anything else (signs, letters, too large).
std::optional<std::size_t> headerNumber(const std::vector<std::string>& headers,
                                        std::string_view name) {
    auto value = headerValue(headers, name);
    if (!value)
        return std::nullopt;
    while (!value->empty() && (value->back() == ' ' || value->back() == '\t'))
        value->remove_suffix(1);
    std::size_t number = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, number);
    if (value->empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return number;
}

EngineError errorOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return EngineError::Ok;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return EngineError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return EngineError::Timeout;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
        return EngineError::Cancelled;
    default:
        return EngineError::BadReply;
    }
}

} // namespace

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

struct HttpDownload::Curl {
    std::unique_ptr<CURL, EasyDeleter> easy{curl_easy_init()};
    std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
    // libcurl keeps pointers to these lists for the whole transfer.
    std::unique_ptr<curl_slist, ListDeleter> requestHeaders;
    std::unique_ptr<curl_slist, ListDeleter> okAliases;
};

HttpDownload::HttpDownload(std::string address_, const NetworkSettings& settings_,
                           StatusCallback onStatus_)
    : requested(std::move(address_)), settings(settings_), onStatus(std::move(onStatus_)),
      curl(std::make_unique<Curl>()) {
    CURL* easy = curl->easy.get();
    curl->requestHeaders.reset(curl_slist_append(nullptr, "Icy-MetaData: 1"));
    // Without this alias libcurl takes a Shoutcast reply for HTTP/0.9. The
    // whole status text, since an alias is matched as a prefix: "ICY" alone
    // would make "ICY 404 Resource Not Found" a success.
    curl->okAliases.reset(curl_slist_append(nullptr, "ICY 200 OK"));

    curl_easy_setopt(easy, CURLOPT_URL, requested.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, curl->requestHeaders.get());
    curl_easy_setopt(easy, CURLOPT_HTTP200ALIASES, curl->okAliases.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Velotamix/1.17");
    if (!settings.certificateFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.certificateFile.c_str());
    if (!settings.certificateFolder.empty())
        curl_easy_setopt(easy, CURLOPT_CAPATH, settings.certificateFolder.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(
        easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* self) {
            return static_cast<HttpDownload*>(self)->onHeader(std::string_view(data, size * count));
        });
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* self) {
            return static_cast<HttpDownload*>(self)->onBody(data, size * count);
        });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(curl->multi.get(), easy);

    thread = std::thread([this] { run(); });
}

HttpDownload::~HttpDownload() {
    cancelAndWait();
    curl_multi_remove_handle(curl->multi.get(), curl->easy.get());
}

void HttpDownload::cancelAndWait() {
    cancel();
    std::lock_guard lock(joining);
    if (thread.joinable())
        thread.join();
}

void HttpDownload::run() {
    // The thread's entry: whatever fails in here ends the download, never the program.
    try {
        transfer();
    } catch (...) {
        endWith(EngineError::Internal);
    }
}

void HttpDownload::endWith(EngineError error) {
    std::lock_guard lock(mutex);
    ended = true;
    endError = error;
    if (body)
        body->finish();
    stateChanged.notify_all();
}

void HttpDownload::transfer() {
    CURLM* multi = curl->multi.get();
    int running = 1;
    lastReceived = bootTimeClock().now();
    bool stalled = false;
    while (running > 0 && !cancelled) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running == 0)
            break;
        // A connection that has silently gone (a dropped network, a machine
        // back from sleep) sends nothing and reports no error: only the
        // time since the last bytes shows it. A monotonic clock, so that a
        // change of the wall clock is no stall; the one that counts a
        // suspend, so that a connection from before the machine slept is
        // given up as soon as it wakes.
        if (bootTimeClock().now() - lastReceived > settings.stallTimeout) {
            stalled = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    CURLcode result = stalled ? CURLE_OPERATION_TIMEDOUT : CURLE_ABORTED_BY_CALLBACK;
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    EngineError error = cancelled ? EngineError::Cancelled : errorOf(result);
    {
        std::lock_guard lock(mutex);
        if (refused != EngineError::Ok)
            error = refused;
    }
    endWith(error);
}

void HttpDownload::cancel() {
    cancelled = true;
    {
        std::lock_guard lock(mutex);
        if (body)
            body->abort();
        stateChanged.notify_all();
    }
    curl_multi_wakeup(curl->multi.get());
}

// libcurl's callbacks run inside C code: nothing may be thrown through it.
// Returning less than was given stops the transfer.
std::size_t HttpDownload::onHeader(std::string_view line) try {
    lastReceived = bootTimeClock().now();
    const std::string_view text = withoutLineEnd(line);
    const bool statusLine = text.starts_with("HTTP/") || text.starts_with("ICY ");
    {
        std::lock_guard lock(mutex);
        if (statusLine) {
            // Each reply of a redirect chain starts a new list: only the
            // final reply's headers describe the stream.
            replyHeaders.clear();
            replyHeaderBytes = 0;
            icyReply = text.starts_with("ICY ");
        }
        replyHeaderBytes += line.size();
        if (replyHeaders.size() >= mostHeaderLines || replyHeaderBytes > mostHeaderBytes) {
            refused = EngineError::BadReply;
            return 0;
        }
        if (!text.empty())
            replyHeaders.emplace_back(text);
    }
    if (statusLine && onStatus)
        onStatus(text);
    return cancelled ? 0 : line.size();
} catch (...) {
    std::lock_guard lock(mutex);
    refused = EngineError::Internal;
    return 0;
}

bool HttpDownload::startBody() {
    // A metadata interval that is there but no sensible number would leave
    // the metadata inside the audio: no stream to play.
    const auto metaint = headerNumber(replyHeaders, "icy-metaint");
    if (headerValue(replyHeaders, "icy-metaint") && (!metaint || *metaint > longestMetaint)) {
        refused = EngineError::BadReply;
        return false;
    }
    std::size_t kilobits = headerNumber(replyHeaders, "icy-br").value_or(0);
    if (kilobits < 8 || kilobits > 2000)
        kilobits = 128;
    const auto bytes = static_cast<std::size_t>(settings.bufferLength.count()) * kilobits / 8;
    body = std::make_unique<DownloadBuffer>(std::max<std::size_t>(bytes, 16384));
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(curl->easy.get(), CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK &&
        finalUrl)
        effectiveAddress = finalUrl;
    else
        effectiveAddress = requested;
    if (cancelled)
        body->abort();
    deframer = std::make_unique<IcyDeframer>(metaint.value_or(0));
    stateChanged.notify_all();
    return true;
}

std::size_t HttpDownload::onBody(const char* data, std::size_t length) try {
    lastReceived = bootTimeClock().now();
    IcyDeframer::Output out;
    {
        std::lock_guard lock(mutex);
        if (!body && !startBody())
            return 0;
        out = deframer->feed(std::string_view(data, length));
    }
    if (!out.metadata.empty())
        streamMetadata.publish(std::move(out.metadata.back()));
    if (cancelled || !body->write(out.audio.data(), out.audio.size()))
        return 0; // ends the transfer with a write error
    // Waiting for room in a full buffer is no silence of the server's.
    lastReceived = bootTimeClock().now();
    return length;
} catch (...) {
    std::lock_guard lock(mutex);
    refused = EngineError::Internal;
    return 0;
}

EngineError HttpDownload::waitForReply() {
    std::unique_lock lock(mutex);
    stateChanged.wait(lock, [&] { return body || ended || cancelled; });
    if (cancelled)
        return EngineError::Cancelled;
    if (body)
        return EngineError::Ok;
    return endError == EngineError::Ok ? EngineError::BadReply : endError;
}

DownloadBuffer& HttpDownload::buffer() {
    std::lock_guard lock(mutex);
    return *body;
}

void HttpDownload::setMetadataCallback(MetadataCallback callback) {
    streamMetadata.setCallback(std::move(callback));
}

std::string HttpDownload::contentType() const {
    std::lock_guard lock(mutex);
    return std::string(headerValue(replyHeaders, "content-type").value_or(""));
}

std::vector<std::string> HttpDownload::headers() const {
    std::lock_guard lock(mutex);
    return replyHeaders;
}

bool HttpDownload::isIcyReply() const {
    std::lock_guard lock(mutex);
    return icyReply;
}

std::optional<std::string> HttpDownload::metadata() const {
    return streamMetadata.latest();
}

void HttpDownload::takeStreamTitle(const std::string& title) {
    streamMetadata.publishTitle(title);
}

bool HttpDownload::hasEnded() const {
    std::lock_guard lock(mutex);
    return ended;
}

EngineError HttpDownload::endReason() const {
    std::lock_guard lock(mutex);
    return endError;
}

std::string HttpDownload::finalAddress() const {
    std::lock_guard lock(mutex);
    return effectiveAddress;
}

} // namespace radio

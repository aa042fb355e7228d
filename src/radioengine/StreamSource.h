#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace radio {

class DownloadBuffer;

// Where a station's bytes come from for its decoder: one HTTP(S) download, or
// the segments of an HLS playlist one after the other. A source works on a
// thread of its own; it can be cancelled from any thread and then lets go of
// every waiting party at once.
class StreamSource {
public:
    // Called on the source's thread when the stream's metadata text changes.
    using MetadataCallback = std::function<void()>;

    virtual ~StreamSource() = default;

    // The bytes for the decoder.
    virtual DownloadBuffer& buffer() = 0;
    virtual void cancel() = 0;
    // Cancels and waits until the source's thread has ended, so that no
    // callback is still running. Must not run on that thread itself.
    virtual void cancelAndWait() = 0;

    virtual void setMetadataCallback(MetadataCallback callback) = 0;
    // The reply's header lines, its status line first; empty when there is none.
    virtual std::vector<std::string> headers() const = 0;
    // Whether the reply was a Shoutcast "ICY 200 OK" one.
    virtual bool isIcyReply() const = 0;
    // The latest metadata text, if any has come.
    virtual std::optional<std::string> metadata() const = 0;
    // A title the stream carries inside its audio (the comments of an Ogg
    // stream): kept as the latest metadata, in the form an ICY block has, and
    // told to the metadata callback, as a block that brings it would be.
    virtual void takeStreamTitle(const std::string& title) = 0;
    // No more bytes will come.
    virtual bool hasEnded() const = 0;

protected:
    StreamSource() = default;
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;
};

} // namespace radio

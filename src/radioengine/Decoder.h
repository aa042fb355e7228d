#pragma once

#include "radioengine/EngineError.h"
#include "radioengine/OutputFormat.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AVPacket;

namespace radio {

class DownloadBuffer;

// Demuxes and decodes one input with FFmpeg, from a station's download buffer
// (through a custom, non-seekable I/O context) or from a local file, and
// converts whatever comes out to the engine's output format.
class Decoder {
public:
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    struct Opened {
        std::unique_ptr<Decoder> decoder;
        EngineError error = EngineError::Ok;
    };
    // Blocks until the format is known. The content type, when it names a
    // known audio type, spares the probing and so shortens the start.
    static Opened openStream(DownloadBuffer& buffer, std::string_view contentType);
    static Opened openFile(const std::string& path);

    // Appends the next piece of decoded audio to `samples`; false at the end
    // of the input (or when it was interrupted).
    bool decodeMore(std::vector<float>& samples);

    // The title in the stream's own comments (Ogg Vorbis, Opus and FLAC
    // streams carry ARTIST and TITLE, renewed at each link of a chained
    // stream), as "artist - title"; empty when it has none.
    std::string streamTitle() const;
    // Called on the decoding thread, inside decodeMore(), whenever the
    // comments bring another title. Set before decoding starts.
    using TitleCallback = std::function<void(const std::string& title)>;
    void setTitleCallback(TitleCallback callback);
    // Makes a blocked file read give up; stream reads are released by aborting their buffer.
    void interrupt() { interrupted = true; }

private:
    struct State;
    explicit Decoder(std::unique_ptr<State> state);
    EngineError openCodec();
    void noticeComments(const AVPacket& packet);

    std::unique_ptr<State> state;
    std::atomic<bool> interrupted{false};
};

} // namespace radio

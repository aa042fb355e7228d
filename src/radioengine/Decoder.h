#pragma once

#include "radioengine/EngineError.h"
#include "radioengine/OutputFormat.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Makes a blocked file read give up; stream reads are released by aborting their buffer.
    void interrupt() { interrupted = true; }

private:
    struct State;
    explicit Decoder(std::unique_ptr<State> state);
    EngineError openCodec();

    std::unique_ptr<State> state;
    std::atomic<bool> interrupted{false};
};

} // namespace radio

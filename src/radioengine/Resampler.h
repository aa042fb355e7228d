#pragma once

#include "radioengine/OutputFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

struct AVFrame;
struct SwrContext;

namespace radio {

// Turns decoded audio of any rate, channel layout and sample format into the
// engine's output format (interleaved float stereo at outputRate). The
// conversion is set up from each frame's own description, not from what the
// container announced: HE-AAC shows its real rate only once decoded, and a
// station may change rate or channels from one frame to the next.
class Resampler {
public:
    Resampler();
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Appends the frame's audio, converted, to `samples` (what the conversion
    // holds back to look ahead comes with a later frame or with drain()).
    // False, and nothing appended, for a frame no conversion can take: an
    // unknown sample format, no channels, more channels than any layout has,
    // or a rate outside 1 Hz to 768 kHz.
    bool convert(const AVFrame& frame, std::vector<float>& samples);
    // Appends what the conversion still holds, at the input's end or before
    // it is set up for a different input.
    void drain(std::vector<float>& samples);

private:
    struct Input {
        int rate = 0;
        int format = -1;
        AVChannelLayout layout{};
    };
    bool configure(const AVFrame& frame);
    bool isSetUpFor(const AVFrame& frame) const;
    void append(const std::uint8_t** input, int inputCount, std::vector<float>& samples);

    struct SwrFreer {
        void operator()(SwrContext* context) const;
    };
    std::unique_ptr<SwrContext, SwrFreer> context;
    Input input;
};

} // namespace radio

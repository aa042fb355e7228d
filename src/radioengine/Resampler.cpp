/*
 * Converts decoded frames into interleaved float stereo at outputRate through one swresample
 * context, which is rebuilt whenever a frame's rate, sample format or channel layout differs from
 * the stored Input it was built for. convert first rejects frames no context could describe. It
 * then drains what the old context still holds into the same vector before reconfiguring, and
 * appends the frame's output. append grows the vector by the most output the context could give,
 * converts into that tail, and trims it back to what was written. The Resampler owns the stored
 * layout and uninits it before each replacement and in the destructor.
 */
#include "radioengine/Resampler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <limits>

namespace radio {
namespace {

constexpr int highestRate = 768000;
constexpr int mostChannels = 64; // what swresample can mix

// The frame's layout as swresample takes it: a decoder that knows only the
// number of channels gets the usual layout for that number.
AVChannelLayout layoutOf(const AVFrame& frame) {
    // If the frame's order is unspecified or the copy fails, the default layout for the channel
    // count is used instead; either way the caller owns the result and must uninit it.
    AVChannelLayout layout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_copy(&layout, &frame.ch_layout) < 0)
        av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    return layout;
}

bool isConvertible(const AVFrame& frame) {
    const int channels = frame.ch_layout.nb_channels;
    // These checks run before any swresample call, so a rate or channel count of zero never
    // reaches the rescaling in append, and a format with no sample size or a frame with no planes
    // is refused.
    return frame.sample_rate > 0 && frame.sample_rate <= highestRate && channels > 0 &&
           channels <= mostChannels && frame.format >= 0 && frame.format < AV_SAMPLE_FMT_NB &&
           av_get_bytes_per_sample(static_cast<AVSampleFormat>(frame.format)) > 0 &&
           frame.nb_samples >= 0 && frame.extended_data != nullptr;
}

} // namespace

void Resampler::SwrFreer::operator()(SwrContext* resampler) const {
    // swr_free nulls the pointer it is given; only this local copy is nulled, since the unique_ptr
    // is already letting go of its own.
    swr_free(&resampler);
}

Resampler::Resampler() = default;

Resampler::~Resampler() {
    av_channel_layout_uninit(&input.layout);
}

bool Resampler::isSetUpFor(const AVFrame& frame) const {
    if (!context || frame.sample_rate != input.rate || frame.format != input.format)
        return false;
    // The cheap fields are compared first; the layout needs a temporary that must be freed again.
    AVChannelLayout layout = layoutOf(frame);
    const bool same = av_channel_layout_compare(&layout, &input.layout) == 0;
    av_channel_layout_uninit(&layout);
    return same;
}

bool Resampler::configure(const AVFrame& frame) {
    // The old context and layout are released before input is overwritten, so any failure below
    // leaves no context, isSetUpFor stays false, and the next frame tries configure again.
    context.reset();
    av_channel_layout_uninit(&input.layout);
    input = Input{frame.sample_rate, frame.format, layoutOf(frame)};
    if (av_channel_layout_check(&input.layout) == 0)
        return false;
    SwrContext* created = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO; // FFmpeg 5.1 takes it non-const
    if (swr_alloc_set_opts2(&created, &stereo, AV_SAMPLE_FMT_FLT, outputRate, &input.layout,
                            static_cast<AVSampleFormat>(input.format), input.rate, 0, nullptr) < 0)
        return false;
    context.reset(created);
    if (swr_init(context.get()) < 0) {
        context.reset();
        return false;
    }
    return true;
}

bool Resampler::convert(const AVFrame& frame, std::vector<float>& samples) {
    if (!isConvertible(frame))
        return false;
    if (!isSetUpFor(frame)) {
        // What the previous set-up still holds belongs before this frame.
        drain(samples);
        if (!configure(frame))
            return false;
    }
    append(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples, samples);
    return true;
}

void Resampler::drain(std::vector<float>& samples) {
    // A null input with a count of 0 makes swr_convert flush what it holds back.
    if (context)
        append(nullptr, 0, samples);
}

void Resampler::append(const std::uint8_t** data, int count, std::vector<float>& samples) {
    const std::int64_t held = swr_get_delay(context.get(), input.rate);
    // The delay, taken in input-rate units, plus the new samples is scaled to output frames and
    // rounded up. For example, 32 held and 1024 new at 44100 Hz converted to 48000 Hz gives
    // ceil(1056 × 48000 / 44100) = 1150 frames. The cap keeps the float count within int.
    const std::int64_t room =
        std::min<std::int64_t>(av_rescale_rnd(held + count, outputRate, input.rate, AV_ROUND_UP),
                               std::numeric_limits<int>::max() / outputChannels);
    if (room <= 0)
        return;
    const std::size_t start = samples.size();
    samples.resize(start + static_cast<std::size_t>(room) * outputChannels);
    std::uint8_t* out[] = {reinterpret_cast<std::uint8_t*>(samples.data() + start)};
    const int converted = swr_convert(context.get(), out, static_cast<int>(room), data, count);
    // swr_convert may write fewer frames than room, or return a negative error; the tail is cut to
    // what was written, so an error appends nothing.
    samples.resize(start + static_cast<std::size_t>(std::max(converted, 0)) * outputChannels);
}

} // namespace radio

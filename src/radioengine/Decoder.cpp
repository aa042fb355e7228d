#include "radioengine/Decoder.h"

#include "radioengine/DownloadBuffer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cctype>

namespace radio {
namespace {

constexpr int ioBufferSize = 8192;

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
// A caller-supplied I/O context is not freed with the format context.
struct IoFreer {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

// Naming the container up front skips FFmpeg's probing.
const AVInputFormat* formatForContentType(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const char* name = nullptr;
    if (type == "audio/mpeg" || type == "audio/mp3")
        name = "mp3";
    else if (type == "audio/aac" || type == "audio/aacp" || type == "audio/x-aac")
        name = "aac";
    else if (type == "application/ogg" || type == "audio/ogg" || type == "audio/opus")
        name = "ogg";
    else if (type == "audio/flac" || type == "audio/x-flac")
        name = "flac";
    else if (type == "audio/x-ms-wma" || type == "video/x-ms-asf")
        name = "asf";
    return name ? av_find_input_format(name) : nullptr;
}

int readFromBuffer(void* opaque, uint8_t* destination, int size) {
    auto& buffer = *static_cast<DownloadBuffer*>(opaque);
    const auto count =
        buffer.read(reinterpret_cast<char*>(destination), static_cast<std::size_t>(size));
    if (count == DownloadBuffer::aborted)
        return AVERROR_EXIT;
    if (count == DownloadBuffer::endOfData)
        return AVERROR_EOF;
    return static_cast<int>(count);
}

} // namespace

struct Decoder::State {
    std::unique_ptr<AVIOContext, IoFreer> io;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};
    std::unique_ptr<SwrContext, ResamplerFreer> resampler;
    int streamIndex = -1;
    bool inputEnded = false;
};

Decoder::Decoder(std::unique_ptr<State> state_) : state(std::move(state_)) {}

Decoder::~Decoder() = default;

Decoder::Opened Decoder::openStream(DownloadBuffer& buffer, std::string_view contentType) {
    auto state = std::make_unique<State>();
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    state->io.reset(
        avio_alloc_context(ioBuffer, ioBufferSize, 0, &buffer, readFromBuffer, nullptr, nullptr));
    if (!state->io) {
        av_free(ioBuffer);
        return {nullptr, EngineError::Format};
    }
    AVFormatContext* context = avformat_alloc_context();
    context->pb = state->io.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A station's stream starts at once; a long look ahead only delays the sound.
    context->probesize = 32768;
    context->max_analyze_duration = 500000;
    if (avformat_open_input(&context, nullptr, formatForContentType(contentType), nullptr) < 0)
        return {nullptr, buffer.isAborted() ? EngineError::Cancelled : EngineError::Format};
    state->format.reset(context);

    std::unique_ptr<Decoder> decoder(new Decoder(std::move(state)));
    const EngineError error = decoder->openCodec();
    if (error != EngineError::Ok)
        return {nullptr, buffer.isAborted() ? EngineError::Cancelled : error};
    return {std::move(decoder), EngineError::Ok};
}

Decoder::Opened Decoder::openFile(const std::string& path) {
    auto state = std::make_unique<State>();
    std::unique_ptr<Decoder> decoder(new Decoder(std::move(state)));
    AVFormatContext* context = avformat_alloc_context();
    context->interrupt_callback.callback = [](void* self) {
        return static_cast<Decoder*>(self)->interrupted ? 1 : 0;
    };
    context->interrupt_callback.opaque = decoder.get();
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return {nullptr, EngineError::FileOpen};
    decoder->state->format.reset(context);
    const EngineError error = decoder->openCodec();
    if (error != EngineError::Ok)
        return {nullptr, error};
    return {std::move(decoder), EngineError::Ok};
}

EngineError Decoder::openCodec() {
    AVFormatContext* format = state->format.get();
    const bool parametersKnown = [&] {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* p = format->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_AUDIO && p->sample_rate > 0 &&
                p->ch_layout.nb_channels > 0)
                return true;
        }
        return false;
    }();
    if (!parametersKnown && avformat_find_stream_info(format, nullptr) < 0)
        return EngineError::Format;

    const AVCodec* codec = nullptr;
    state->streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (state->streamIndex < 0 || !codec)
        return EngineError::Format;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != state->streamIndex)
            format->streams[i]->discard = AVDISCARD_ALL;
    }
    state->codec.reset(avcodec_alloc_context3(codec));
    if (!state->codec || avcodec_parameters_to_context(
                             state->codec.get(), format->streams[state->streamIndex]->codecpar) < 0)
        return EngineError::Format;
    state->codec->thread_count = 1;
    if (avcodec_open2(state->codec.get(), codec, nullptr) < 0)
        return EngineError::Format;
    return EngineError::Ok;
}

bool Decoder::decodeMore(std::vector<float>& samples) {
    AVCodecContext* codec = state->codec.get();
    AVFrame* frame = state->frame.get();
    while (!interrupted) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) {
            if (!state->resampler) {
                // Set up from the decoded frame: HE-AAC shows its real rate only here.
                SwrContext* resampler = nullptr;
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, outputRate,
                                        &frame->ch_layout,
                                        static_cast<AVSampleFormat>(frame->format),
                                        frame->sample_rate, 0, nullptr) < 0)
                    return false;
                state->resampler.reset(resampler);
            }
            const int capacity = swr_get_out_samples(state->resampler.get(), frame->nb_samples);
            AVFrame* out = av_frame_alloc();
            std::unique_ptr<AVFrame, FrameFreer> outGuard(out);
            out->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
            out->format = AV_SAMPLE_FMT_FLT;
            out->sample_rate = outputRate;
            out->nb_samples = std::max(capacity, 0);
            int converted = 0;
            if (av_frame_get_buffer(out, 0) == 0) {
                converted = swr_convert_frame(state->resampler.get(), out, frame);
                if (converted == AVERROR_INPUT_CHANGED) {
                    // The station changed rate or channels mid-stream.
                    swr_close(state->resampler.get());
                    av_opt_set_chlayout(state->resampler.get(), "in_chlayout", &frame->ch_layout,
                                        0);
                    av_opt_set_int(state->resampler.get(), "in_sample_rate", frame->sample_rate, 0);
                    av_opt_set_sample_fmt(state->resampler.get(), "in_sample_fmt",
                                          static_cast<AVSampleFormat>(frame->format), 0);
                    converted = swr_convert_frame(state->resampler.get(), out, frame);
                }
            }
            av_frame_unref(frame);
            if (converted == 0 && out->nb_samples > 0) {
                const auto* data = reinterpret_cast<const float*>(out->data[0]);
                samples.insert(samples.end(), data, data + out->nb_samples * outputChannels);
                return true;
            }
            continue; // an unconvertible frame is skipped
        }
        if (received == AVERROR_EOF)
            return false;
        // The decoder wants more input.
        if (state->inputEnded) {
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        AVPacket* packet = state->packet.get();
        const int read = av_read_frame(state->format.get(), packet);
        if (read == AVERROR_EXIT)
            return false;
        if (read < 0) {
            state->inputEnded = true;
            continue;
        }
        if (packet->stream_index == state->streamIndex)
            avcodec_send_packet(codec, packet); // a damaged packet is dropped
        av_packet_unref(packet);
    }
    return false;
}

} // namespace radio

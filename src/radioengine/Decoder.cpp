/*
 * Opens an input with FFmpeg, either pulling bytes from a DownloadBuffer through a custom
 * AVIOContext or opening a local path, then picks one audio stream, opens its decoder and turns
 * its packets into float samples through the Resampler. openStream and openFile build a State,
 * hand it to the private constructor, and then call openCodec, which must succeed before
 * decodeMore is used. decodeMore reads packets only when the codec asks for more, and returns as
 * soon as a frame adds samples. For Ogg inputs each packet is also checked for new comments, so
 * the title and its callback follow a chained stream. Every FFmpeg object lives in State under a
 * deleter that releases it with the matching FFmpeg call.
 */
#include "radioengine/Decoder.h"

#include "radioengine/DownloadBuffer.h"
#include "radioengine/Resampler.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <string_view>

namespace radio {
namespace {

// Size of the read buffer owned by the I/O context, into which readFromBuffer's destination
// points.
constexpr int ioBufferSize = 8192;

// Each FFmpeg free function takes a pointer to a pointer, so each deleter passes the address of
// its own by-value copy.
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
// A caller-supplied I/O context is not freed with the format context.
struct IoFreer {
    void operator()(AVIOContext* io) const {
        // The buffer is freed first, because avio_context_free releases only the context. It is
        // taken from the context rather than remembered, since FFmpeg may have replaced the one
        // given at allocation.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

// Naming the container up front skips FFmpeg's probing.
const AVInputFormat* formatForContentType(std::string_view contentType) {
    // Parameters after ';' are cut and the rest is lowercased, so "Audio/MPEG; charset=x" matches
    // "audio/mpeg".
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
    // An unknown or empty type gives nullptr, which lets avformat_open_input probe the data
    // itself.
    return name ? av_find_input_format(name) : nullptr;
}

// Called from inside FFmpeg, which must never see an exception.
int readFromBuffer(void* opaque, uint8_t* destination, int size) try {
    // opaque is the DownloadBuffer given to avio_alloc_context in openStream, so that buffer must
    // stay alive while the decoder reads.
    auto& buffer = *static_cast<DownloadBuffer*>(opaque);
    const auto count =
        buffer.read(reinterpret_cast<char*>(destination), static_cast<std::size_t>(size));
    // An aborted buffer gives AVERROR_EXIT, which decodeMore treats as a stop rather than as the
    // end of the input. A finished, drained buffer gives AVERROR_EOF.
    if (count == DownloadBuffer::aborted)
        return AVERROR_EXIT;
    if (count == DownloadBuffer::endOfData)
        return AVERROR_EOF;
    // read copies at most `size` bytes, so the count fits in an int.
    return static_cast<int>(count);
} catch (...) {
    return AVERROR_EXIT;
}

// "artist - title" from Vorbis comments, or whichever of the two is there.
std::string titleFromComments(const AVDictionary* comments) {
    // A missing key or a null value reads as an empty string. Flag 0 makes the key match
    // regardless of case.
    const auto value = [comments](const char* key) {
        const AVDictionaryEntry* entry = av_dict_get(comments, key, nullptr, 0);
        return std::string(entry && entry->value ? entry->value : "");
    };
    const std::string artist = value("ARTIST");
    const std::string title = value("TITLE");
    // ARTIST "A" and TITLE "B" give "A - B". Only TITLE "B" gives "B". Neither gives "".
    if (!artist.empty() && !title.empty())
        return artist + " - " + title;
    return title.empty() ? artist : title;
}

// Once read, a link's comments are dropped: the demuxer adds the next link's
// to those it holds (an Opus link's ARTIST would read "first;second"), and a
// stream that plays for days would keep every title it ever had.
void forgetComments(AVStream& stream) {
    // Freeing nulls the pointer, and clearing the flag keeps noticeComments from reading the same
    // comments again.
    av_dict_free(&stream.metadata);
    stream.event_flags &= ~AVSTREAM_EVENT_FLAG_METADATA_UPDATED;
}

} // namespace

// Members are destroyed in reverse order, so the frame, packet and codec go first, and the format
// context is closed before the I/O context it reads through is freed.
struct Decoder::State {
    std::unique_ptr<AVIOContext, IoFreer> io;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    // Allocated once and reused for every read, and unreferenced after each use in decodeMore.
    std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};
    Resampler resampler;
    // Stays -1 until openCodec picks the audio stream.
    int streamIndex = -1;
    // Set once av_read_frame fails. From then on the codec is flushed with a null packet instead
    // of more reads.
    bool inputEnded = false;
    // Only Ogg streams carry their titles in comments that change as they
    // play; other formats' tags describe a file, not the programme.
    bool titlesInComments = false;
    // The last title seen, compared with each new one so that the callback fires only on a change.
    std::string title;
    TitleCallback onTitle;
};

Decoder::Decoder(std::unique_ptr<State> state_) : state(std::move(state_)) {}

Decoder::~Decoder() = default;

Decoder::Opened Decoder::openStream(DownloadBuffer& buffer, std::string_view contentType) {
    auto state = std::make_unique<State>();
    // The I/O context owns this buffer once allocation succeeds; it is freed by hand only when
    // avio_alloc_context fails. A write flag of 0 and no seek function make the input read-only
    // and non-seekable.
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    state->io.reset(
        avio_alloc_context(ioBuffer, ioBufferSize, 0, &buffer, readFromBuffer, nullptr, nullptr));
    if (!state->io) {
        av_free(ioBuffer);
        return {nullptr, EngineError::Format};
    }
    AVFormatContext* context = avformat_alloc_context();
    context->pb = state->io.get();
    // This flag tells FFmpeg that pb belongs to the caller, so avformat_close_input leaves it for
    // IoFreer.
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A station's stream starts at once; a long look ahead only delays the sound.
    context->probesize = 32768;
    // In microseconds, so half a second of analysis; probesize caps the bytes examined at 32 KiB.
    context->max_analyze_duration = 500000;
    // On failure, avformat_open_input frees the context itself, which is why it is stored only
    // afterwards, while io is still released with state. An aborted buffer turns the failure into
    // Cancelled.
    if (avformat_open_input(&context, nullptr, formatForContentType(contentType), nullptr) < 0)
        return {nullptr, buffer.isAborted() ? EngineError::Cancelled : EngineError::Format};
    state->format.reset(context);

    std::unique_ptr<Decoder> decoder(new Decoder(std::move(state)));
    // On failure, the decoder and everything in its State are destroyed when the function returns.
    const EngineError error = decoder->openCodec();
    if (error != EngineError::Ok)
        return {nullptr, buffer.isAborted() ? EngineError::Cancelled : error};
    return {std::move(decoder), EngineError::Ok};
}

Decoder::Opened Decoder::openFile(const std::string& path) {
    auto state = std::make_unique<State>();
    // The Decoder is made first so that the interrupt callback can point at it. Its heap address
    // stays fixed while the unique_ptr is moved.
    std::unique_ptr<Decoder> decoder(new Decoder(std::move(state)));
    AVFormatContext* context = avformat_alloc_context();
    // A non-capturing lambda converts to the plain function pointer FFmpeg expects. FFmpeg polls
    // it during blocking I/O, and a nonzero return makes the call give up.
    context->interrupt_callback.callback = [](void* self) {
        return static_cast<Decoder*>(self)->interrupted ? 1 : 0;
    };
    context->interrupt_callback.opaque = decoder.get();
    // Any open failure, an interrupted one included, reports FileOpen; FFmpeg has already freed
    // the context.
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
    // When some audio stream already has a sample rate and channel count from the header,
    // avformat_find_stream_info is skipped, since it reads ahead into the data.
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
    // Picks the audio stream FFmpeg ranks best, together with its decoder; if either is missing,
    // the result is Format.
    state->streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (state->streamIndex < 0 || !codec)
        return EngineError::Format;
    // Discarded streams are skipped by av_read_frame; decodeMore still checks the index of each
    // packet.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != state->streamIndex)
            format->streams[i]->discard = AVDISCARD_ALL;
    }
    state->codec.reset(avcodec_alloc_context3(codec));
    if (!state->codec || avcodec_parameters_to_context(
                             state->codec.get(), format->streams[state->streamIndex]->codecpar) < 0)
        return EngineError::Format;
    // With one thread, the codec starts no worker threads of its own.
    state->codec->thread_count = 1;
    if (avcodec_open2(state->codec.get(), codec, nullptr) < 0)
        return EngineError::Format;
    // iformat's name is the demuxer's short name, which is "ogg" for an Ogg input whatever codec
    // it carries.
    state->titlesInComments = format->iformat && std::string_view(format->iformat->name) == "ogg";
    if (state->titlesInComments) {
        AVStream* stream = format->streams[state->streamIndex];
        // The first link's comments become the starting title without calling the callback, which
        // can only be set after the decoder is returned.
        state->title = titleFromComments(stream->metadata);
        forgetComments(*stream);
    }
    return EngineError::Ok;
}

std::string Decoder::streamTitle() const {
    return state->title;
}

void Decoder::setTitleCallback(TitleCallback callback) {
    state->onTitle = std::move(callback);
}

void Decoder::noticeComments(const AVPacket& packet) {
    // A new link of a chained Ogg stream brings its comments: the demuxer
    // marks the stream, and hands them along with the link's first packet.
    if (!state->titlesInComments)
        return;
    // Side data on the packet is checked first; the stream's update flag leads to its own metadata
    // only when there is no side data.
    AVStream* stream = state->format->streams[state->streamIndex];
    std::string title;
    size_t size = 0;
    if (const uint8_t* packed =
            av_packet_get_side_data(&packet, AV_PKT_DATA_METADATA_UPDATE, &size)) {
        AVDictionary* comments = nullptr;
        // A malformed package is ignored, leaving the stream's metadata and flag as they were.
        if (av_packet_unpack_dictionary(packed, size, &comments) < 0) {
            av_dict_free(&comments);
            return;
        }
        title = titleFromComments(comments);
        av_dict_free(&comments);
    } else if (stream->event_flags & AVSTREAM_EVENT_FLAG_METADATA_UPDATED) {
        title = titleFromComments(stream->metadata);
    } else {
        return;
    }
    // Comments are dropped even when the title is unchanged, so that they do not pile up.
    forgetComments(*stream);
    // A new link with the same ARTIST and TITLE gives the same string, and so no callback.
    if (title == state->title)
        return;
    state->title = title;
    if (state->onTitle)
        state->onTitle(title);
}

bool Decoder::decodeMore(std::vector<float>& samples) {
    AVCodecContext* codec = state->codec.get();
    AVFrame* frame = state->frame.get();
    while (!interrupted) {
        // 0 means a frame. AVERROR_EOF comes once a null packet has been sent. Any other result,
        // whether AVERROR(EAGAIN) or a decode error, is taken as a request for input.
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) {
            const std::size_t before = samples.size();
            // A frame no conversion can take is skipped, as a damaged one is.
            state->resampler.convert(*frame, samples);
            av_frame_unref(frame);
            // A frame that adds nothing loops on, so this return gives true only when samples
            // grew.
            if (samples.size() > before)
                return true;
            continue;
        }
        if (received == AVERROR_EOF) {
            // The end of the input: what the conversion still holds comes last.
            const std::size_t before = samples.size();
            state->resampler.drain(samples);
            // False here when the resampler held nothing more.
            return samples.size() > before;
        }
        // The decoder wants more input.
        if (state->inputEnded) {
            // Sending null starts the codec's flush: the next receives give its buffered frames,
            // then AVERROR_EOF.
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        AVPacket* packet = state->packet.get();
        const int read = av_read_frame(state->format.get(), packet);
        // readFromBuffer returns AVERROR_EXIT on an aborted buffer, and FFmpeg returns it on an
        // interrupt. Returning at once skips the flush.
        if (read == AVERROR_EXIT)
            return false;
        // Any other error, end of file included, ends the input, and the codec is flushed on the
        // next pass.
        if (read < 0) {
            state->inputEnded = true;
            continue;
        }
        if (packet->stream_index == state->streamIndex) {
            // Comments are handled before the packet is decoded, so the callback fires before that
            // link's samples are returned.
            noticeComments(*packet);
            avcodec_send_packet(codec, packet); // a damaged packet is dropped
        }
        // The packet is released whether or not it was sent, since avcodec_send_packet takes its
        // own reference.
        av_packet_unref(packet);
    }
    return false;
}

} // namespace radio

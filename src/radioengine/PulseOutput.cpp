#include "radioengine/PulseOutput.h"

#include "radioengine/Decoder.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>

namespace radio {
namespace {

// Holds the main loop's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop_) : loop(loop_) {
        pa_threaded_mainloop_lock(loop);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop;
};

void signalLoop(pa_threaded_mainloop* loop) {
    pa_threaded_mainloop_signal(loop, 0);
}

constexpr std::size_t bytesPerFrame = sizeof(float) * outputChannels;

} // namespace

struct PulseConnection::SinkState {
    pa_threaded_mainloop* loop = nullptr;
    bool found = false;
    std::string name;
    pa_cvolume volume{};
};

PulseConnection::~PulseConnection() {
    if (mainloop)
        pa_threaded_mainloop_stop(mainloop);
    if (pulseContext) {
        pa_context_disconnect(pulseContext);
        pa_context_unref(pulseContext);
    }
    if (mainloop)
        pa_threaded_mainloop_free(mainloop);
}

bool PulseConnection::connect(const std::string& applicationName,
                              std::chrono::milliseconds timeout) {
    mainloop = pa_threaded_mainloop_new();
    if (!mainloop)
        return false;
    pulseContext = pa_context_new(pa_threaded_mainloop_get_api(mainloop), applicationName.c_str());
    if (!pulseContext)
        return false;
    pa_context_set_state_callback(
        pulseContext,
        [](pa_context*, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); },
        mainloop);
    // Never start a sound server of our own: without one the program must say so.
    if (pa_context_connect(pulseContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (pa_threaded_mainloop_start(mainloop) < 0)
        return false;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    LoopLock lock(mainloop);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(pulseContext);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state) || std::chrono::steady_clock::now() >= deadline)
            return false;
        pa_threaded_mainloop_wait(mainloop);
    }
    SinkState sink;
    if (readDefaultSink(sink)) {
        savedSinkName = sink.name;
        savedVolume = std::string(reinterpret_cast<const char*>(&sink.volume), sizeof sink.volume);
    }
    return true;
}

bool PulseConnection::waitFor(pa_operation* operation) {
    if (!operation)
        return false;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(mainloop);
    pa_operation_unref(operation);
    return true;
}

// Called with the main loop locked.
bool PulseConnection::readDefaultSink(SinkState& state) {
    state.loop = mainloop;
    pa_operation* operation = pa_context_get_sink_info_by_name(
        pulseContext, "@DEFAULT_SINK@",
        [](pa_context*, const pa_sink_info* info, int eol, void* data) {
            auto& sink = *static_cast<SinkState*>(data);
            if (eol == 0 && info) {
                sink.found = true;
                sink.name = info->name;
                sink.volume = info->volume;
            }
            signalLoop(sink.loop);
        },
        &state);
    return waitFor(operation) && state.found;
}

std::optional<float> PulseConnection::sinkVolume() {
    if (!pulseContext)
        return std::nullopt;
    LoopLock lock(mainloop);
    SinkState sink;
    if (!readDefaultSink(sink))
        return std::nullopt;
    return static_cast<float>(pa_cvolume_max(&sink.volume)) / static_cast<float>(PA_VOLUME_NORM);
}

bool PulseConnection::setSinkVolume(float level) {
    if (!pulseContext)
        return false;
    level = std::clamp(level, 0.0f, 1.0f);
    LoopLock lock(mainloop);
    SinkState sink;
    if (!readDefaultSink(sink))
        return false;
    pa_cvolume volume = sink.volume;
    const auto target = static_cast<pa_volume_t>(level * static_cast<float>(PA_VOLUME_NORM) + 0.5f);
    if (pa_cvolume_max(&volume) == PA_VOLUME_MUTED)
        pa_cvolume_set(&volume, volume.channels, target); // no balance left to keep
    else
        pa_cvolume_scale(&volume, target);
    pa_operation* operation = pa_context_set_sink_volume_by_name(
        pulseContext, sink.name.c_str(), &volume,
        [](pa_context*, int, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); },
        mainloop);
    return waitFor(operation);
}

bool PulseConnection::restoreSinkVolume() {
    if (!pulseContext || !savedVolume)
        return false;
    pa_cvolume volume{};
    std::memcpy(&volume, savedVolume->data(), sizeof volume);
    LoopLock lock(mainloop);
    pa_operation* operation = pa_context_set_sink_volume_by_name(
        pulseContext, savedSinkName.c_str(), &volume,
        [](pa_context*, int, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); },
        mainloop);
    return waitFor(operation);
}

PulseStream::PulseStream(PulseConnection& connection_, const std::string& name)
    : connection(connection_) {
    pa_threaded_mainloop* loop = connection.loop();
    LoopLock lock(loop);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, outputRate, outputChannels};
    stream = pa_stream_new(connection.context(), name.c_str(), &spec, nullptr);
    if (!stream)
        return;
    auto wake = [](pa_stream*, void* mainloop) {
        signalLoop(static_cast<pa_threaded_mainloop*>(mainloop));
    };
    pa_stream_set_state_callback(stream, wake, loop);
    pa_stream_set_write_callback(
        stream,
        [](pa_stream*, size_t, void* mainloop) {
            signalLoop(static_cast<pa_threaded_mainloop*>(mainloop));
        },
        loop);
    // About a quarter of a second queued: quick to start and to fall silent,
    // long enough not to break up on a busy machine.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(outputRate / 4 * bytesPerFrame);
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(-1);
    attributes.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream, nullptr, &attributes,
                                   static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY),
                                   nullptr, nullptr) == 0) {
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_READY)
                return;
            if (!PA_STREAM_IS_GOOD(state))
                break;
            pa_threaded_mainloop_wait(loop);
        }
    }
    pa_stream_unref(stream);
    stream = nullptr;
}

PulseStream::~PulseStream() {
    if (!stream)
        return;
    LoopLock lock(connection.loop());
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

bool PulseStream::write(const float* samples, std::size_t sampleCount) {
    if (!stream)
        return false;
    pa_threaded_mainloop* loop = connection.loop();
    LoopLock lock(loop);
    auto bytes = reinterpret_cast<const char*>(samples);
    std::size_t left = sampleCount * sizeof(float);
    while (left > 0) {
        if (interrupted || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            return false;
        const std::size_t writable = pa_stream_writable_size(stream);
        if (writable == 0 || writable == static_cast<std::size_t>(-1)) {
            pa_threaded_mainloop_wait(loop);
            continue;
        }
        std::size_t count = std::min(writable, left);
        count -= count % bytesPerFrame;
        if (count == 0)
            count = std::min(left, bytesPerFrame);
        if (pa_stream_write(stream, bytes, count, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;
        bytes += count;
        left -= count;
    }
    return true;
}

bool PulseStream::drain() {
    if (!stream)
        return false;
    pa_threaded_mainloop* loop = connection.loop();
    LoopLock lock(loop);
    bool done = false;
    struct Wait {
        pa_threaded_mainloop* loop;
        bool* done;
    } wait{loop, &done};
    pa_operation* operation = pa_stream_drain(
        stream,
        [](pa_stream*, int, void* data) {
            auto* w = static_cast<Wait*>(data);
            *w->done = true;
            signalLoop(w->loop);
        },
        &wait);
    if (!operation)
        return false;
    while (!done && !interrupted && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop);
    if (!done)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return done;
}

void PulseStream::interrupt() {
    LoopLock lock(connection.loop());
    interrupted = true;
    signalLoop(connection.loop());
}

void PulseStream::resume() {
    LoopLock lock(connection.loop());
    interrupted = false;
}

void PulseStream::flushAndPause() {
    if (!stream)
        return;
    LoopLock lock(connection.loop());
    if (pa_operation* flush = pa_stream_flush(stream, nullptr, nullptr))
        pa_operation_unref(flush);
    if (pa_operation* cork = pa_stream_cork(stream, 1, nullptr, nullptr))
        pa_operation_unref(cork);
}

void PulseStream::unpause() {
    if (!stream)
        return;
    LoopLock lock(connection.loop());
    if (pa_operation* cork = pa_stream_cork(stream, 0, nullptr, nullptr))
        pa_operation_unref(cork);
}

} // namespace radio

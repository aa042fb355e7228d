/*
 * Plays the engine's float stereo through one playback stream on the shared connection, opening it
 * lazily and again after the server comes back. Each method that touches the stream runs under the
 * loop lock. Each wait is pa_threaded_mainloop_wait, woken by a stream callback, by the
 * connection's signals or by interrupt(). `refusedBy` holds the number of a connection that
 * refused a stream, so open() does not ask again until connectionNumber() changes. `interrupted`,
 * set by interrupt() and cleared by resume(), makes write, open and drain give up.
 */
#include "radioengine/PulseOutput.h"

#include "radioengine/Decoder.h"
#include "radioengine/PulseLoop.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace radio {
namespace {

using pulseloop::LoopLock;

// Eight bytes for one stereo frame of 32-bit floats.
constexpr std::size_t bytesPerFrame = sizeof(float) * outputChannels;

} // namespace

PulseStream::PulseStream(PulseConnection& connection_, std::string name_)
    : connection(connection_), name(std::move(name_)) {}

PulseStream::~PulseStream() {
    // release() touches the stream, so the loop lock is taken first.
    const LoopLock lock(connection.loop());
    release();
}

bool PulseStream::isReady() {
    // Also prompts the connection to try connecting now when it is not connected.
    return connection.isConnected();
}

bool PulseStream::isPlayable() const {
    return stream && pa_stream_get_state(stream) == PA_STREAM_READY;
}

void PulseStream::release() {
    if (!stream)
        return;
    // Callbacks are cleared first, so the loop no longer signals for a stream being dropped.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    // A stream whose connection failed is already off the server.
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

bool PulseStream::open() {
    release();
    pa_context* context = connection.readyContext();
    const std::uint64_t number = connection.connectionNumber();
    // No context, or the connection that refused before, gives false without asking the server.
    if (!context || number == refusedBy)
        return false;
    pa_threaded_mainloop* loop = connection.loop();
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, outputRate, outputChannels};
    stream = pa_stream_new(context, name.c_str(), &spec, nullptr);
    if (!stream) {
        refusedBy = number;
        return false;
    }
    auto wake = [](pa_stream*, void* mainloop) {
        pulseloop::signal(static_cast<pa_threaded_mainloop*>(mainloop));
    };
    pa_stream_set_state_callback(stream, wake, loop);
    pa_stream_set_write_callback(
        stream,
        [](pa_stream*, size_t, void* mainloop) {
            pulseloop::signal(static_cast<pa_threaded_mainloop*>(mainloop));
        },
        loop);
    // About a quarter of a second queued: quick to start and to fall silent,
    // long enough not to break up on a busy machine.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    // 11025 frames of 8 bytes come to 88200 bytes, a quarter of a second; the fields set to
    // (uint32_t)-1 are left to the server.
    attributes.tlength = static_cast<uint32_t>(outputRate / 4 * bytesPerFrame);
    attributes.prebuf = static_cast<uint32_t>(-1);
    // The server asks for more only once a tenth of a second is free. Left to
    // itself it asks at the sink's own pace, which a low-latency client such
    // as a recorder can make 100 times a second: every ask wakes the sound
    // thread and the decoder.
    attributes.minreq = static_cast<uint32_t>(outputRate / 10 * bytesPerFrame);
    attributes.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream, nullptr, &attributes,
                                   static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY),
                                   nullptr, nullptr) == 0) {
        const pulseloop::Alarm alarm(loop, context,
                                     std::chrono::steady_clock::now() + connection.timeout());
        // The state callback and the alarm both signal the loop, so each pass sees a new state,
        // the deadline or an interrupt.
        while (!interrupted && !alarm.rang()) {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(state))
                break;
            pa_threaded_mainloop_wait(loop);
        }
    }
    release();
    // Cut short, it was not refused; otherwise this connection is not asked again.
    if (!interrupted)
        refusedBy = number;
    return false;
}

bool PulseStream::write(const float* samples, std::size_t sampleCount) {
    pa_threaded_mainloop* loop = connection.loop();
    const LoopLock lock(loop);
    auto bytes = reinterpret_cast<const char*>(samples);
    std::size_t left = sampleCount * sizeof(float);
    while (left > 0) {
        // Checked on every pass, so an interrupt or close ends a long write between chunks.
        if (interrupted || connection.isClosed())
            return false;
        if (!isPlayable()) {
            // No stream yet, or its server went away: wait for a connection
            // that takes one.
            if (!open() && !interrupted)
                pa_threaded_mainloop_wait(loop);
            continue;
        }
        const std::size_t writable = pa_stream_writable_size(stream);
        // When nothing is writable, or the call returns its error value, the thread waits for a
        // signal such as the write callback.
        if (writable == 0 || writable == static_cast<std::size_t>(-1)) {
            pa_threaded_mainloop_wait(loop);
            continue;
        }
        std::size_t count = std::min(writable, left);
        // Whole frames only: with 100 bytes writable and 800 left, 96 bytes are written.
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
    pa_threaded_mainloop* loop = connection.loop();
    const LoopLock lock(loop);
    if (!isPlayable())
        return false;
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
            pulseloop::signal(w->loop);
        },
        &wait);
    if (!operation)
        return false;
    // The wait ends on the callback, on an interrupt, or when the operation stops running, as it
    // does when cancelled with a failed context.
    while (!done && !interrupted && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop);
    if (!done)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return done;
}

void PulseStream::interrupt() {
    const LoopLock lock(connection.loop());
    // Set under the loop lock and followed by a signal, so a thread in pa_threaded_mainloop_wait
    // wakes and sees it.
    interrupted = true;
    pulseloop::signal(connection.loop());
}

void PulseStream::resume() {
    const LoopLock lock(connection.loop());
    interrupted = false;
}

void PulseStream::flushAndPause() {
    const LoopLock lock(connection.loop());
    if (!isPlayable())
        return;
    // Flush drops the queued audio and cork pauses playback; neither is waited for, and both
    // operations are released at once.
    if (pa_operation* flush = pa_stream_flush(stream, nullptr, nullptr))
        pa_operation_unref(flush);
    if (pa_operation* cork = pa_stream_cork(stream, 1, nullptr, nullptr))
        pa_operation_unref(cork);
}

void PulseStream::unpause() {
    const LoopLock lock(connection.loop());
    if (!isPlayable())
        return;
    // Playback resumes from whatever is still queued; nothing is written here.
    if (pa_operation* cork = pa_stream_cork(stream, 0, nullptr, nullptr))
        pa_operation_unref(cork);
}

} // namespace radio

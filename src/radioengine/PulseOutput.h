#pragma once

#include "radioengine/PulseConnection.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct pa_stream;

namespace radio {

// One playback stream on the sound server, fed by a channel's own thread.
// The stream on the server is made by the first write, not before, so that
// whoever starts playback never waits for the server; when the server goes
// away, the next write waits for the connection that follows and makes the
// stream there again.
class PulseStream {
public:
    PulseStream(PulseConnection& connection, std::string name);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Never waits: whether the sound server is connected now.
    bool isReady();
    // Blocks until all frames are queued, also while the server is away or
    // refuses a stream, until a later connection takes them; false when
    // interrupted first.
    bool write(const float* samples, std::size_t sampleCount);
    // Waits until what is queued has been heard; false when interrupted first.
    bool drain();
    // Releases a blocked write or drain; they keep failing until resume().
    void interrupt();
    void resume();
    // Silence at once: what is queued is dropped and the stream pauses.
    void flushAndPause();
    void unpause();

private:
    // With the loop locked.
    bool isPlayable() const;
    bool open();
    void release();

    PulseConnection& connection;
    const std::string name;
    // Guarded by the main loop's lock.
    pa_stream* stream = nullptr;
    bool interrupted = false;
    std::uint64_t refusedBy = 0; // the connection that last refused a stream, 0 none
};

} // namespace radio

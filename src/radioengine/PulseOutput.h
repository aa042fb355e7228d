#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

namespace radio {

// The engine's connection to the sound server (PulseAudio, or PipeWire's pulse
// server): one threaded main loop and one context, shared by every channel.
// It also owns the system's master level, which is the default sink's volume.
class PulseConnection {
public:
    PulseConnection() = default;
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // False when no sound server answers within the timeout.
    bool connect(const std::string& applicationName, std::chrono::milliseconds timeout);

    // The default sink's level, 1 being 100 % (its loudest channel counts).
    std::optional<float> sinkVolume();
    // Sets the default sink's level keeping its balance; above 1 is held at 1:
    // the program never amplifies.
    bool setSinkVolume(float level);
    // Puts back exactly the sink and per-channel volume found by connect().
    bool restoreSinkVolume();

    pa_threaded_mainloop* loop() const { return mainloop; }
    pa_context* context() const { return pulseContext; }

private:
    struct SinkState;
    bool readDefaultSink(SinkState& state);
    bool waitFor(pa_operation* operation);

    pa_threaded_mainloop* mainloop = nullptr;
    pa_context* pulseContext = nullptr;
    std::string savedSinkName;
    std::optional<std::string> savedVolume; // a pa_cvolume kept as bytes
};

// One playback stream on the sound server, fed by a channel's own thread.
class PulseStream {
public:
    PulseStream(PulseConnection& connection, const std::string& name);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    bool isReady() const { return stream != nullptr; }
    // Blocks until all frames are queued; false when interrupted first.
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
    PulseConnection& connection;
    pa_stream* stream = nullptr;
    bool interrupted = false; // guarded by the main loop's lock
};

} // namespace radio

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

namespace radio {

// The engine's link to the sound server (PulseAudio, or PipeWire's pulse
// server): one threaded main loop for the engine's whole life, and on it a
// context that a keeper thread of its own connects, and connects again
// whenever the server is not there yet, goes away or stops answering.
//
// The keeper also owns the system's master level, the default sink's volume.
// A level asked for is only noted, and the keeper takes it to the server: no
// caller waits for the server, and of levels asked for in a row the last one
// wins. On every new connection the keeper sets the last level asked for
// again, and on the first it notes the sink's volume as found, to be put back
// at the end.
//
// Every wait for the server ends at a deadline of `timeout`: a server that
// accepts the connection and never answers is given up then, and tried again.
class PulseConnection {
public:
    PulseConnection(std::string applicationName, std::chrono::milliseconds timeout);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Starts the main loop and the keeper; never waits for the server. False
    // only when the loop cannot run at all.
    bool start();
    // Disconnects and ends the keeper; waits in progress give up at once.
    // The streams stay usable for freeing. Safe to call twice.
    void close();

    // Never waits: true when connected now; otherwise asks the keeper to try
    // at once and says false.
    bool isConnected();
    // Waits until connected, or until the attempt under way at the call (or
    // else the next one) has failed, at most the timeout.
    bool waitUntilConnected();

    // Never wait. Above 1 is held at 1: the program never amplifies.
    void setVolume(float level);
    // Asks to put back exactly the sink and per-channel volume found.
    void restoreVolume();
    // Waits, at most the timeout, until what the last setVolume() or
    // restoreVolume() asked for has reached the server; false at once while
    // no server is connected.
    bool waitForVolume();
    // The default sink's level found on the first connection, 1 being 100 %
    // (its loudest channel counts); nothing before that.
    std::optional<float> foundVolume() const;
    // The default sink's level now: a round trip, at most the timeout.
    std::optional<float> sinkVolume();

    // For the playback streams, which use the loop's lock.
    pa_threaded_mainloop* loop() const { return mainloop; }
    std::chrono::milliseconds timeout() const { return waitLimit; }
    // With the loop locked: the connected context, or null while there is none.
    pa_context* readyContext() const;
    // With the loop locked: counts the connections made, so that a stream can
    // tell the connection that refused it from a later one.
    std::uint64_t connectionNumber() const { return connections; }
    bool isClosed() const { return closing; }

private:
    struct Sink;
    enum class Outcome { Done, Lost };
    struct Wish {
        bool restore = false; // else `level`
        float level = 0.0f;
    };

    void keep();
    void keepConnected();
    // These take the loop's lock themselves.
    bool connectOnce();
    bool contextIsReady();
    Outcome applyWish(const Wish& wish);
    void dropContext();
    // With the loop locked.
    void dropContextLocked();
    Outcome readDefaultSink(Sink& sink);
    Outcome waitFor(pa_operation* operation);
    static void contextStateChanged(pa_context* context, void* self);

    const std::string applicationName;
    const std::chrono::milliseconds waitLimit;
    pa_threaded_mainloop* mainloop = nullptr;
    std::thread keeper;
    std::atomic<bool> closing{false};

    // Guarded by the loop's lock.
    pa_context* context = nullptr;
    std::uint64_t connections = 0;

    // Guarded by `mutex`, which is never held while taking the loop's lock.
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool connected = false;
    bool attempting = false;
    bool attemptWanted = false;
    bool contextChanged = false;
    std::uint64_t attemptsStarted = 0;
    std::uint64_t attemptsFinished = 0;
    Wish wish;
    std::uint64_t wishNumber = 0;    // counts the wishes
    std::uint64_t appliedNumber = 0; // the last wish applied on this connection
    std::string foundSinkName;
    std::optional<std::string> foundSinkVolume; // a pa_cvolume kept as bytes
};

} // namespace radio

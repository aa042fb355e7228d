#pragma once

#include "radioengine/AudioEngine.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace radio {

class StreamReporter;

// The download buffer's fill in percent, or nothing when the buffer's size is
// not known (0), so that the caller stops waiting instead of dividing by zero.
std::optional<std::uint32_t> bufferFillPercent(std::uint64_t downloaded, std::uint64_t decoded,
                                               std::uint64_t bufferSize);

// The pause before each new try at a station that has stopped sending:
// growing, then steady, for as long as the radio stays on.
std::chrono::milliseconds reconnectPause(std::size_t failedTries);

// Plays a station: a worker thread frees the previous stream, connects,
// buffers, reads the station's name, bit rate and title, follows title changes
// and starts playback, reporting each step through the StreamReporter. Once it
// plays, a stream that ends (the server closed it, the network dropped, it
// stalled) is connected again on its own, after reconnectPause(), until it
// plays again or another request comes; only the first connection's failure
// is reported. One connection runs at a time: a new station, or the radio
// switched off, calls off the one under way (retries included) at once, and
// what it would still have reported or played is dropped.
class StreamConnection {
public:
    StreamConnection(AudioEngine& engine, StreamReporter& reporter);
    // Ends the worker (close the reporter first: a worker waiting for the
    // window to take a report would wait for ever).
    ~StreamConnection();
    StreamConnection(const StreamConnection&) = delete;
    StreamConnection& operator=(const StreamConnection&) = delete;

    // Window thread. Plays `address`; a connection still under way is called off.
    void StartStream(const QString& address);
    // Window thread. A connection still under way is called off and will not play.
    void CancelConnection();
    // From StartStream until that connection has played or failed; not while
    // a stream that played is being connected again.
    bool isConnecting() const { return ConnectThread; }
    StreamId currentStream() const { return StreamHandle; }

private:
    using Request = std::uint64_t;
    void workerLoop();
    void runGuarded(const std::string& address, Request request);
    void StreamWorker(const std::string& address, Request request);
    enum class Try { First, Again };
    // Connects and starts playback; true once it plays.
    bool connectAndPlay(const std::string& address, Request request, Try attempt);
    // Keeps the stream that plays going: connects again whenever it ends,
    // until `request` is no longer current.
    void keepPlaying(const std::string& address, Request request);
    // Waits until the stream playing has ended (true) or `request` has been
    // replaced or called off (false).
    bool waitForEnd(Request request);
    // Waits `pause` unless `request` is replaced or called off first (false).
    bool waitBeforeRetry(Request request, std::chrono::milliseconds pause);
    // `request` has played or failed: it no longer counts as connecting.
    void settle(Request request);
    void StreamEndProc(StreamId stream);
    // Whether `request` is still the latest: neither replaced nor called off.
    bool isCurrent(Request request) const;
    // A report that the window takes only while `request` is current.
    void reportFor(Request request, int code, qint64 number, const QString& text = {});
    void bufferStream(StreamId stream, Request request);
    void reportHeaders(StreamId stream, Request request);
    void DownloadStatusProc(std::string_view statusText, Request request);
    void MetaSyncProc(StreamId stream);
    void ParseStreamTitle(std::optional<Request> request = std::nullopt);

    AudioEngine& engine;
    StreamReporter& reporter;

    mutable std::mutex mutex;
    std::condition_variable requested;
    Request latestRequest = 0;                 // raised by every start and cancel
    std::optional<std::string> pendingAddress; // for the worker to take
    bool ending = false;
    StreamId endedStream = 0; // the latest stream the engine said has ended
    std::thread worker;       // started by the first StartStream

    // Read without the lock by the window and the engine's threads.
    std::atomic<bool> ConnectThread{false};
    std::atomic<StreamId> StreamHandle{0};
};

} // namespace radio

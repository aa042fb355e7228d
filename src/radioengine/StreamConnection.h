#pragma once

#include "radioengine/AudioEngine.h"

#include <QString>

#include <atomic>
#include <cstdint>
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

// Plays a station: a worker thread frees the previous stream, connects,
// buffers, reads the station's name, bit rate and title, follows title changes
// and starts playback, reporting each step through the StreamReporter. Only
// one connection runs at a time.
class StreamConnection {
public:
    StreamConnection(AudioEngine& engine, StreamReporter& reporter);
    // Ends a running worker (close the reporter and free the engine first, or
    // a worker still connecting finishes its connection before this returns).
    ~StreamConnection();
    StreamConnection(const StreamConnection&) = delete;
    StreamConnection& operator=(const StreamConnection&) = delete;

    enum class StartResult { Started, Busy };
    // Window thread. Busy, and nothing started, while a connection is under
    // way: the window beeps then.
    StartResult StartStream(const QString& address);
    bool isConnecting() const { return ConnectThread; }
    StreamId currentStream() const { return StreamHandle; }

private:
    void StreamWorker(std::string address);
    void bufferStream(StreamId stream);
    void reportHeaders(StreamId stream);
    void DownloadStatusProc(std::string_view statusText);
    void MetaSyncProc(StreamId stream);
    void ParseStreamTitle();

    AudioEngine& engine;
    StreamReporter& reporter;
    // Shared by the window thread, the worker and the engine's threads.
    std::atomic<bool> ConnectThread{false};
    std::atomic<StreamId> StreamHandle{0};
    std::thread worker;
};

} // namespace radio

#pragma once

#include "radioengine/Decoder.h"
#include "radioengine/PulseOutput.h"
#include "radioengine/StreamSource.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace radio {

// One playable stream: its download (for a station), its decoder, the thread
// that decodes into the sound server, and its playback stream there. The
// engine hands out numbers for channels; other threads may still hold a
// channel for the length of one call after the engine has let it go, so
// shutDown() makes it inert and everything else checks for that. shutDown()
// also waits for the channel's own threads, so that the last hold, and with it
// the destructor, is never on one of them.
class Channel {
public:
    Channel(std::shared_ptr<PulseConnection> pulse, std::unique_ptr<StreamSource> download,
            std::unique_ptr<Decoder> decoder, std::string name);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Starts or resumes; false when the sound server refuses a stream.
    bool play();
    // Silent at once; a later play() resumes.
    void stop();
    // Stops and releases everything, waiting for the channel's threads. Must
    // not run on those threads.
    void shutDown();
    bool hasEnded() const;
    // Called once, on the channel's decoding thread, when the input has run
    // out and been heard to its end; never for shutDown(). Called at once,
    // on the calling thread, when that has already happened.
    void setEndCallback(std::function<void()> callback);
    // Playing and not yet heard to its end.
    bool isSounding() const;

    // Null for a local file.
    StreamSource* download() const { return httpDownload.get(); }

private:
    enum class State { Stopped, Playing, Closed };
    void decodeUntilEnd();
    void decodeLoop();
    // The input has been played out: marks the end and tells of it.
    void endOfInput();

    const std::shared_ptr<PulseConnection> pulse;
    const std::string name;
    const std::unique_ptr<StreamSource> httpDownload; // outlives the decoder reading from it
    std::unique_ptr<Decoder> decoder;
    std::unique_ptr<PulseStream> output;

    mutable std::mutex mutex;
    std::condition_variable stateChanged;
    State state = State::Stopped;
    bool ended = false;
    std::function<void()> onEnded;
    std::thread decodingThread;
};

} // namespace radio

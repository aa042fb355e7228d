#include "radioengine/Channel.h"

#include <vector>

namespace radio {

Channel::Channel(std::shared_ptr<PulseConnection> pulse_, std::unique_ptr<StreamSource> download_,
                 std::unique_ptr<Decoder> decoder_, std::string name_)
    : pulse(std::move(pulse_)), name(std::move(name_)), httpDownload(std::move(download_)),
      decoder(std::move(decoder_)) {
    // A station whose stream carries its titles in its own comments.
    if (httpDownload && decoder) {
        if (const std::string title = decoder->streamTitle(); !title.empty())
            httpDownload->takeStreamTitle(title);
        decoder->setTitleCallback([download = httpDownload.get()](const std::string& title) {
            download->takeStreamTitle(title);
        });
    }
}

Channel::~Channel() {
    shutDown();
}

bool Channel::play() {
    std::lock_guard lock(mutex);
    if (state == State::Closed || ended)
        return false;
    if (!output) {
        output = std::make_unique<PulseStream>(*pulse, name);
        if (!output->isReady()) {
            output.reset();
            return false;
        }
    }
    state = State::Playing;
    output->resume();
    output->unpause();
    if (!decodingThread.joinable())
        decodingThread = std::thread([this] { decodeUntilEnd(); });
    stateChanged.notify_all();
    return true;
}

void Channel::stop() {
    std::lock_guard lock(mutex);
    if (state != State::Playing)
        return;
    state = State::Stopped;
    output->interrupt();
    output->flushAndPause();
}

void Channel::shutDown() {
    {
        std::lock_guard lock(mutex);
        if (state == State::Closed && !decodingThread.joinable() && !decoder)
            return;
        state = State::Closed;
        stateChanged.notify_all();
        if (output)
            output->interrupt();
        if (decoder)
            decoder->interrupt();
    }
    // Waiting for the download thread here, not only in its destructor: a
    // callback running on it may hold this channel through an engine call,
    // and must not be left with the last hold and so destroy the channel on
    // the very thread its destructor would wait for.
    if (httpDownload)
        httpDownload->cancelAndWait();
    if (decodingThread.joinable())
        decodingThread.join();
    std::lock_guard lock(mutex);
    decoder.reset();
    output.reset();
}

bool Channel::hasEnded() const {
    std::lock_guard lock(mutex);
    return ended;
}

bool Channel::isSounding() const {
    std::lock_guard lock(mutex);
    return state == State::Playing && !ended;
}

void Channel::decodeUntilEnd() {
    // The thread's entry: a failure in here ends this stream as its end would.
    try {
        decodeLoop();
    } catch (...) {
        try {
            endOfInput();
        } catch (...) {
            // The listener could not be told; the channel still counts as ended.
        }
    }
}

void Channel::endOfInput() {
    std::function<void()> callback;
    {
        std::lock_guard lock(mutex);
        if (ended)
            return;
        ended = true;
        // Shutting down is no end of the station's.
        if (state != State::Closed)
            callback = std::move(onEnded);
    }
    if (callback)
        callback();
}

void Channel::setEndCallback(std::function<void()> callback) {
    {
        std::lock_guard lock(mutex);
        if (!ended) {
            onEnded = std::move(callback);
            return;
        }
    }
    callback();
}

void Channel::decodeLoop() {
    std::vector<float> samples;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            stateChanged.wait(lock, [&] { return state != State::Stopped; });
            if (state == State::Closed)
                return;
        }
        samples.clear();
        if (!decoder->decodeMore(samples)) {
            output->drain();
            endOfInput();
            return;
        }
        // A failed write means stop() or shutDown() cut in; the piece is dropped.
        output->write(samples.data(), samples.size());
    }
}

} // namespace radio

/*
 * Runs the radio's audio engine: one PulseAudio connection, a map of numbered playback channels
 * and one signal-sound channel, all guarded by one mutex. Each call's outcome is recorded through
 * setLastEngineError. init must succeed before anything else works, and free shuts everything down
 * and returns the engine to the unstarted state. createUrlStream follows an address through
 * playlists and HLS playlists until a decoder opens. An Opening record and an OpeningWatch timer
 * let free, the destructor or the deadline cancel every download still in flight. Channel work
 * such as shutDown runs outside the mutex, on shared_ptr copies taken under it.
 */
#include "radioengine/AudioEngine.h"

#include "radioengine/Channel.h"
#include "radioengine/HlsStream.h"
#include "radioengine/Playlist.h"
#include "radioengine/PulseOutput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
}
#include <curl/curl.h>
#include <pulse/version.h>

#include <mutex>
#include <thread>
#include <utility>

namespace radio {
namespace {

// Records the error and passes the result through, so each failure path is a single return;
// fail(EngineError::Ok, ...) records success with a chosen result.
template <typename T> T fail(EngineError error, T result) {
    setLastEngineError(error);
    return result;
}

bool succeed() {
    setLastEngineError(EngineError::Ok);
    return true;
}

void initialiseLibrariesOnce() {
    static std::once_flag once;
    // call_once keeps several engines or concurrent init calls from initialising the libraries
    // twice.
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Stations send damaged frames now and then; FFmpeg need not tell the terminal.
        av_log_set_level(AV_LOG_FATAL);
    });
}

} // namespace

// A download and a decoder ready to become a Channel; on failure both are null and error says why.
struct AudioEngine::Opened {
    std::unique_ptr<StreamSource> download;
    std::unique_ptr<Decoder> decoder;
    EngineError error = EngineError::Ok;
};

// One createUrlStream() under way; guarded by the engine's mutex.
struct AudioEngine::Opening {
    std::set<StreamSource*> downloads;     // what to cancel to stop it
    EngineError stopped = EngineError::Ok; // why it must give up, if it must
    bool finished = false;
};

// Keeps an opening in the engine's list for its whole length, so that it can
// be called off and the engine's end waits for it, and calls it off when its
// time is up: every wait inside (the reply, the playlist, the decoder's first
// bytes) ends when its download is cancelled.
class AudioEngine::OpeningWatch {
public:
    // The opening is listed before the timer starts, so stopOpening from free or the destructor
    // can reach it from the first moment.
    OpeningWatch(AudioEngine& engine_, Opening& opening_,
                 std::chrono::steady_clock::time_point deadline)
        : engine(engine_), opening(opening_) {
        {
            std::lock_guard lock(engine.mutex);
            engine.openings.insert(&opening);
        }
        try {
            timer = std::thread([this, deadline] {
                std::unique_lock lock(engine.mutex);
                // wait_until with a predicate returns false only when the deadline passed with
                // finished still false; the timeout is then recorded under the lock the wait has
                // reacquired.
                if (!engine.openingsChanged.wait_until(lock, deadline,
                                                       [this] { return opening.finished; }))
                    engine.stopOpening(opening, EngineError::Timeout);
            });
        } catch (...) {
            leave();
            throw;
        }
    }
    ~OpeningWatch() {
        {
            std::lock_guard lock(engine.mutex);
            // finished is set under the lock and the timer is woken, so join returns at once
            // instead of waiting out the deadline.
            opening.finished = true;
        }
        engine.openingsChanged.notify_all();
        timer.join();
        leave();
    }
    OpeningWatch(const OpeningWatch&) = delete;
    OpeningWatch& operator=(const OpeningWatch&) = delete;

private:
    void leave() {
        // Told under the lock: the engine's destructor, once it sees no
        // opening left, may end at once, its condition variable with it.
        std::lock_guard lock(engine.mutex);
        engine.openings.erase(&opening);
        engine.openingsChanged.notify_all();
    }

    AudioEngine& engine;
    Opening& opening;
    std::thread timer;
};

namespace {

// Takes a download out of its opening's set, however the opening ends.
class DownloadListing {
public:
    DownloadListing(std::mutex& mutex_, std::set<StreamSource*>& set_, StreamSource* download_)
        : mutex(mutex_), set(set_), download(download_) {}
    ~DownloadListing() {
        std::lock_guard lock(mutex);
        set.erase(download);
    }
    DownloadListing(const DownloadListing&) = delete;
    DownloadListing& operator=(const DownloadListing&) = delete;

private:
    std::mutex& mutex;
    std::set<StreamSource*>& set;
    StreamSource* download;
};

} // namespace

int AudioEngine::version() {
    // The runtime major versions of the FFmpeg libraries must equal those compiled against,
    // libcurl must be at least as new, and PulseAudio must report a version; otherwise the result
    // is 0.
    const bool sameLibraries =
        AV_VERSION_MAJOR(avformat_version()) == LIBAVFORMAT_VERSION_MAJOR &&
        AV_VERSION_MAJOR(avcodec_version()) == LIBAVCODEC_VERSION_MAJOR &&
        AV_VERSION_MAJOR(swresample_version()) == LIBSWRESAMPLE_VERSION_MAJOR &&
        AV_VERSION_MAJOR(avutil_version()) == LIBAVUTIL_VERSION_MAJOR &&
        curl_version_info(CURLVERSION_NOW)->version_num >= LIBCURL_VERSION_NUM &&
        pa_get_library_version() != nullptr;
    return sameLibraries ? interfaceVersion : 0;
}

AudioEngine::AudioEngine(EngineSettings settings_) : settings(std::move(settings_)) {}

AudioEngine::~AudioEngine() {
    free();
    // A thread still inside createUrlStream() uses this engine until it
    // returns; free() has called its opening off, so that is soon.
    std::unique_lock lock(mutex);
    // Waits with the mutex released until every OpeningWatch has left; leave notifies under the
    // lock, so this wait cannot miss the last one.
    openingsChanged.wait(lock, [this] { return openings.empty(); });
}

void AudioEngine::stopOpening(Opening& opening, EngineError reason) {
    // The first reason sticks, so a timeout followed by a cancel still reports Timeout. Callers
    // hold the mutex.
    if (opening.stopped == EngineError::Ok)
        opening.stopped = reason;
    for (StreamSource* download : opening.downloads)
        download->cancel();
}

void AudioEngine::cancelOpenings() {
    std::lock_guard lock(mutex);
    for (Opening* opening : openings)
        stopOpening(*opening, EngineError::Cancelled);
}

bool AudioEngine::init() {
    std::lock_guard lock(mutex);
    // A second init on a running engine counts as a success with Ok recorded, and the existing
    // connection is kept.
    if (pulse)
        return fail(EngineError::Ok, true);
    initialiseLibrariesOnce();
    auto connection =
        std::make_shared<PulseConnection>(settings.applicationName, settings.soundServerTimeout);
    // The server itself is reached in the background, now or whenever it comes.
    if (!connection->start())
        return fail(EngineError::NoSoundServer, false);
    pulse = std::move(connection);
    return succeed();
}

void AudioEngine::free() {
    std::map<StreamId, std::shared_ptr<Channel>> freed;
    std::shared_ptr<Channel> lastSound;
    std::shared_ptr<PulseConnection> connection;
    {
        std::lock_guard lock(mutex);
        for (Opening* opening : openings)
            stopOpening(*opening, EngineError::Cancelled);
        // Everything is moved out under the lock and shut down after it is released, so channel
        // shutdown never runs while the engine's mutex is held. Afterwards pulse is null and calls
        // fail with NotStarted.
        freed.swap(channels);
        freedWhenEnded.clear();
        lastSound = std::move(sound);
        connection = std::move(pulse); // the channels keep it until they are gone
    }
    for (auto& [stream, channel] : freed)
        channel->shutDown();
    if (lastSound)
        lastSound->shutDown();
    // Also ends a wait for the server in a connection still under way.
    if (connection)
        connection->close();
    setLastEngineError(EngineError::Ok);
}

bool AudioEngine::isRunning() const {
    std::lock_guard lock(mutex);
    return pulse != nullptr;
}

bool AudioEngine::start() {
    // Only checks that init succeeded; channels start one by one through play.
    return isRunning() ? succeed() : fail(EngineError::NotStarted, false);
}

bool AudioEngine::stop() {
    std::vector<std::shared_ptr<Channel>> playing;
    {
        std::lock_guard lock(mutex);
        if (!pulse)
            return fail(EngineError::NotStarted, false);
        // Channels are copied under the lock and stopped outside it; unlike in free, they stay in
        // the map.
        for (const auto& [stream, channel] : channels)
            playing.push_back(channel);
    }
    for (const auto& channel : playing)
        channel->stop();
    return succeed();
}

std::shared_ptr<PulseConnection> AudioEngine::soundServer() const {
    std::lock_guard lock(mutex);
    // Returns a shared_ptr copy, so a caller keeps a usable connection even if free runs
    // meanwhile.
    return pulse;
}

bool AudioEngine::waitForSoundServer() {
    const auto connection = soundServer();
    if (!connection)
        return fail(EngineError::NotStarted, false);
    return connection->waitUntilConnected() ? succeed() : fail(EngineError::NoSoundServer, false);
}

std::optional<float> AudioEngine::masterVolume() {
    const auto connection = soundServer();
    if (!connection)
        return fail(EngineError::NotStarted, std::optional<float>());
    const auto level = connection->sinkVolume();
    if (!level)
        return fail(EngineError::Output, level);
    succeed();
    return level;
}

std::optional<float> AudioEngine::initialMasterVolume() const {
    const auto connection = soundServer();
    return connection ? connection->foundVolume() : std::nullopt;
}

bool AudioEngine::setMasterVolume(float level) {
    const auto connection = soundServer();
    if (!connection)
        return fail(EngineError::NotStarted, false);
    connection->setVolume(level);
    return succeed();
}

bool AudioEngine::waitForMasterVolume() {
    const auto connection = soundServer();
    if (!connection)
        return fail(EngineError::NotStarted, false);
    return connection->waitForVolume() ? succeed() : fail(EngineError::Output, false);
}

bool AudioEngine::restoreMasterVolume() {
    const auto connection = soundServer();
    if (!connection)
        return fail(EngineError::NotStarted, false);
    connection->restoreVolume();
    // The result is that of the wait that follows the restore request.
    return waitForMasterVolume();
}

AudioEngine::Opened AudioEngine::openAddress(Opening& opening, const std::string& address,
                                             const DownloadStatusCallback& onStatus, int depth,
                                             std::set<std::string>& visited) {
    // depth counts playlist levels, and visited holds every address tried in this call. A playlist
    // that names itself, or two that name each other, therefore end as Playlist instead of
    // looping.
    if (depth > settings.playlistDepth || !visited.insert(address).second)
        return {nullptr, nullptr, EngineError::Playlist};

    auto download = std::make_unique<HttpDownload>(address, settings.network, onStatus);
    {
        // The stop check and the insertion share one locked section. A stop that comes first is
        // seen here; one that comes later finds the download in the set and cancels it.
        std::lock_guard lock(mutex);
        if (!pulse)
            return {nullptr, nullptr, EngineError::Cancelled};
        if (opening.stopped != EngineError::Ok)
            return {nullptr, nullptr, opening.stopped};
        opening.downloads.insert(download.get());
    }
    // Declared after `download`, so on any return the listing is destroyed first and the download
    // leaves the set before it can be freed; a download moved out stays alive.
    DownloadListing listing(mutex, opening.downloads, download.get());
    if (const EngineError error = download->waitForReply(); error != EngineError::Ok)
        return {nullptr, nullptr, error};

    const std::string contentType = download->contentType();
    // HLS is recognised from at most the first 512 bytes, before any other playlist kind is tried.
    const std::vector<char> head = download->buffer().peek(512);
    const std::string_view headText(head.data(), head.size());
    if (isHlsPlaylist(headText)) {
        const auto text = readWhole(*download, longestHlsPlaylist);
        // The whole text is in hand, so the download is cancelled; addresses inside the text are
        // resolved against finalAddress.
        download->cancel();
        if (!text)
            return {nullptr, nullptr, EngineError::Cancelled};
        return openHls(opening, download->finalAddress(), *text, onStatus, depth, visited);
    }
    const PlaylistKind kind = detectPlaylist(contentType, address, headText);
    if (kind != PlaylistKind::None) {
        const auto text = readWhole(*download, longestPlaylist);
        download->cancel();
        if (!text)
            return {nullptr, nullptr, EngineError::Cancelled};
        return openEntries(opening, playlistEntries(kind, *text), onStatus, depth, visited);
    }

    // Neither HLS nor a playlist, so the body itself goes to the decoder with the reply's content
    // type.
    Decoder::Opened decoder = Decoder::openStream(download->buffer(), contentType);
    if (!decoder.decoder)
        return {nullptr, nullptr, decoder.error};
    return {std::move(download), std::move(decoder.decoder), EngineError::Ok};
}

AudioEngine::Opened AudioEngine::openEntries(Opening& opening, std::vector<std::string> entries,
                                             const DownloadStatusCallback& onStatus, int depth,
                                             std::set<std::string>& visited) {
    // A list of thousands of dead entries would take hours to try.
    if (entries.size() > settings.playlistEntriesTried)
        entries.resize(settings.playlistEntriesTried);
    EngineError error = EngineError::Playlist;
    // Each entry in turn until one plays; the list itself is kept whole.
    for (const std::string& entry : entries) {
        Opened opened = openAddress(opening, entry, onStatus, depth + 1, visited);
        // Ok and Cancelled end the search at once. Any other error moves on to the next entry and
        // is kept, so an exhausted list reports its last failure: for entries [dead, live], the
        // dead one's error is dropped once the live one opens.
        if (opened.error == EngineError::Ok || opened.error == EngineError::Cancelled)
            return opened;
        error = opened.error;
        std::lock_guard lock(mutex);
        // A stop during one entry is checked before the next starts, so a timed-out opening does
        // not go on through the rest of the list.
        if (opening.stopped != EngineError::Ok)
            return {nullptr, nullptr, opening.stopped};
    }
    return {nullptr, nullptr, error};
}

AudioEngine::Opened AudioEngine::openHls(Opening& opening, const std::string& address,
                                         const std::string& text,
                                         const DownloadStatusCallback& onStatus, int depth,
                                         std::set<std::string>& visited) {
    HlsPlaylist playlist = parseHlsPlaylist(text);
    if (!playlist.variants.empty()) {
        // The variants in the order listed: the first is the one meant to start with.
        std::vector<std::string> variants;
        for (const auto& variant : playlist.variants) {
            // Each variant is resolved against the playlist's own address; one that does not
            // resolve is dropped.
            if (auto resolved = resolveAddress(address, variant.address))
                variants.push_back(std::move(*resolved));
        }
        return openEntries(opening, std::move(variants), onStatus, depth, visited);
    }
    if (playlist.segments.empty())
        return {nullptr, nullptr, EngineError::Playlist};
    if (playlist.unplayable)
        return {nullptr, nullptr, EngineError::Format};

    // 16 bytes per unit of bufferLength's count, never below 16384: a count of 5000 gives 80000
    // bytes, while a count of 500 gives 8000, raised to 16384.
    const auto bytes = static_cast<std::size_t>(settings.network.bufferLength.count()) * 128 / 8;
    auto stream = std::make_unique<HlsStream>(address, std::move(playlist), settings.network,
                                              std::max<std::size_t>(bytes, 16384));
    {
        std::lock_guard lock(mutex);
        if (opening.stopped != EngineError::Ok)
            return {nullptr, nullptr, opening.stopped};
        opening.downloads.insert(stream.get());
    }
    DownloadListing listing(mutex, opening.downloads, stream.get());
    // The segments' type is not named anywhere worth trusting: FFmpeg looks.
    Decoder::Opened decoder = Decoder::openStream(stream->buffer(), "");
    if (!decoder.decoder)
        return {nullptr, nullptr, decoder.error};
    return {std::move(stream), std::move(decoder.decoder), EngineError::Ok};
}

StreamId AudioEngine::createUrlStream(const std::string& address, DownloadStatusCallback onStatus) {
    std::shared_ptr<PulseConnection> connection;
    {
        std::lock_guard lock(mutex);
        connection = pulse;
    }
    if (!connection)
        return fail(EngineError::NotStarted, StreamId{0});
    // Until the watch has gone, the engine's end waits for this call.
    Opening opening;
    // The watch is built after the Opening it refers to and destroyed before it, on every return
    // path below.
    const OpeningWatch watch(*this, opening,
                             std::chrono::steady_clock::now() + settings.openTimeout);
    if (!connection->waitUntilConnected())
        return fail(EngineError::NoSoundServer, StreamId{0});
    std::set<std::string> visited;
    Opened opened = openAddress(opening, address, onStatus, 0, visited);
    EngineError error = opened.error;
    {
        // Called off or out of time: that, rather than what the cut-short step saw.
        std::lock_guard lock(mutex);
        if (opening.stopped != EngineError::Ok)
            error = opening.stopped;
    }
    if (error != EngineError::Ok)
        return fail(error, StreamId{0});
    // URL streams are never freed automatically when they end.
    return adopt(std::make_shared<Channel>(connection, std::move(opened.download),
                                           std::move(opened.decoder), "Radio"),
                 false);
}

StreamId AudioEngine::createFileStream(const std::string& path, bool freeWhenEnded) {
    // Finished freeWhenEnded streams are reaped here, before a new one is made; nothing else in
    // this file reaps them.
    freeEndedChannels();
    std::shared_ptr<PulseConnection> connection;
    {
        std::lock_guard lock(mutex);
        connection = pulse;
    }
    if (!connection)
        return fail(EngineError::NotStarted, StreamId{0});
    // Unlike createUrlStream, this does not wait for the sound server: a server not yet connected
    // fails at once.
    if (!connection->isConnected())
        return fail(EngineError::NoSoundServer, StreamId{0});
    Decoder::Opened opened = Decoder::openFile(path);
    if (!opened.decoder)
        return fail(opened.error, StreamId{0});
    return adopt(std::make_shared<Channel>(connection, nullptr, std::move(opened.decoder), path),
                 freeWhenEnded);
}

StreamId AudioEngine::adopt(std::shared_ptr<Channel> channel, bool freeWhenEnded) {
    {
        std::lock_guard lock(mutex);
        if (pulse) {
            // Numbers start at 1 and grow by one. If the increment gives 0, it is done again, so
            // 0, the failure value, is never handed out.
            const StreamId stream = ++lastStream == 0 ? ++lastStream : lastStream;
            channels.emplace(stream, std::move(channel));
            if (freeWhenEnded)
                freedWhenEnded.insert(stream);
            succeed();
            return stream;
        }
    }
    // free() ran meanwhile.
    channel->shutDown();
    return fail(EngineError::Cancelled, StreamId{0});
}

void AudioEngine::freeEndedChannels() {
    std::vector<std::shared_ptr<Channel>> ended;
    {
        std::lock_guard lock(mutex);
        for (auto it = freedWhenEnded.begin(); it != freedWhenEnded.end();) {
            const auto channel = channels.find(*it);
            // An id whose channel is no longer in the map is dropped from the set too; an ended
            // channel is removed now and shut down outside the lock.
            if (channel == channels.end() || channel->second->hasEnded()) {
                if (channel != channels.end()) {
                    ended.push_back(channel->second);
                    channels.erase(channel);
                }
                it = freedWhenEnded.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& channel : ended)
        channel->shutDown();
}

std::shared_ptr<Channel> AudioEngine::channelOf(StreamId stream) {
    std::lock_guard lock(mutex);
    if (!pulse)
        return fail(EngineError::NotStarted, std::shared_ptr<Channel>());
    const auto found = channels.find(stream);
    if (found == channels.end())
        return fail(EngineError::BadHandle, std::shared_ptr<Channel>());
    // Returns a shared_ptr copy, so the channel stays alive for the caller even if freeStream
    // removes it meanwhile.
    return found->second;
}

// Unlike channelOf, this does not require a running engine; a stream already freed reports
// BadHandle.
bool AudioEngine::freeStream(StreamId stream) {
    std::shared_ptr<Channel> channel;
    {
        std::lock_guard lock(mutex);
        const auto found = channels.find(stream);
        if (found == channels.end())
            return fail(EngineError::BadHandle, false);
        channel = std::move(found->second);
        channels.erase(found);
        freedWhenEnded.erase(stream);
    }
    channel->shutDown();
    return succeed();
}

bool AudioEngine::play(StreamId stream) {
    const auto channel = channelOf(stream);
    if (!channel)
        return false;
    return channel->play() ? succeed() : fail(EngineError::Output, false);
}

std::optional<std::uint64_t> AudioEngine::filePosition(StreamId stream, FilePosition which) {
    using Result = std::optional<std::uint64_t>;
    const auto channel = channelOf(stream);
    if (!channel)
        return std::nullopt;
    StreamSource* download = channel->download();
    if (!download)
        return fail(EngineError::NotAvailable, Result());
    DownloadBuffer& buffer = download->buffer();
    // Success is recorded before the switch; the End case can still replace it with Ended.
    succeed();
    switch (which) {
    case FilePosition::Current:
        return buffer.totalRead();
    case FilePosition::Download:
        return buffer.totalWritten();
    case FilePosition::End:
        // Once the download is over the buffer will fill no further, so there
        // is no fill level worth waiting for.
        if (download->hasEnded())
            return fail(EngineError::Ended, Result());
        return buffer.capacity();
    }
    return fail(EngineError::NotAvailable, Result());
}

void AudioEngine::waitForDownload(StreamId stream, std::uint64_t downloaded,
                                  std::chrono::milliseconds timeout) {
    const auto channel = channelOf(stream);
    // Records no error: without the stream or its download, it returns at once.
    if (channel && channel->download())
        channel->download()->buffer().waitForMoreThan(downloaded, timeout);
}

std::optional<std::vector<std::string>> AudioEngine::tags(StreamId stream, TagKind kind) {
    using Result = std::optional<std::vector<std::string>>;
    const auto channel = channelOf(stream);
    if (!channel)
        return std::nullopt;
    const StreamSource* download = channel->download();
    if (!download)
        return fail(EngineError::NotAvailable, Result());
    switch (kind) {
    case TagKind::Http:
    case TagKind::Icy:
        // Http and Icy share one path: the headers are given only when the reply's kind matches
        // the one asked for.
        if (download->isIcyReply() != (kind == TagKind::Icy))
            return fail(EngineError::NotAvailable, Result());
        succeed();
        return download->headers();
    case TagKind::Meta:
        if (auto metadata = download->metadata()) {
            succeed();
            return std::vector<std::string>{std::move(*metadata)};
        }
        break;
    }
    return fail(EngineError::NotAvailable, Result());
}

bool AudioEngine::setMetaSync(StreamId stream, MetaSyncCallback callback) {
    const auto channel = channelOf(stream);
    if (!channel)
        return false;
    if (!channel->download())
        return fail(EngineError::NotAvailable, false);
    channel->download()->setMetadataCallback(
        [stream, callback = std::move(callback)] { callback(stream); });
    return succeed();
}

bool AudioEngine::setEndSync(StreamId stream, EndSyncCallback callback) {
    const auto channel = channelOf(stream);
    if (!channel)
        return false;
    channel->setEndCallback([stream, callback = std::move(callback)] { callback(stream); });
    return succeed();
}

bool AudioEngine::playSound(const std::string& path) {
    std::shared_ptr<PulseConnection> connection;
    {
        std::lock_guard lock(mutex);
        connection = pulse;
    }
    if (!connection)
        return fail(EngineError::NotStarted, false);
    if (!connection->isConnected())
        return fail(EngineError::NoSoundServer, false);
    Decoder::Opened opened = Decoder::openFile(path);
    if (!opened.decoder)
        return fail(opened.error, false);
    auto channel =
        std::make_shared<Channel>(connection, nullptr, std::move(opened.decoder), "Signal sound");
    std::shared_ptr<Channel> previous;
    {
        std::lock_guard lock(mutex);
        // pulse is checked again because free may have run since the first check. Only one signal
        // sound plays: the new one replaces the previous, which is shut down.
        if (!pulse)
            return fail(EngineError::Cancelled, false);
        previous = std::exchange(sound, channel);
    }
    if (previous)
        previous->shutDown();
    return channel->play() ? succeed() : fail(EngineError::Output, false);
}

bool AudioEngine::soundPlaying() const {
    std::shared_ptr<Channel> playing;
    {
        std::lock_guard lock(mutex);
        playing = sound;
    }
    // Reports false when no sound was ever played or free has taken it.
    return playing && playing->isSounding();
}

} // namespace radio

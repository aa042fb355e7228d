#pragma once

#include "core/ProgramName.h"
#include "radioengine/EngineError.h"
#include "radioengine/HttpDownload.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

class Channel;
class PulseConnection;
class StreamSource;

// A stream's number; 0 is no stream.
using StreamId = std::uint32_t;

enum class FilePosition {
    Current,  // bytes the decoder has taken from the download buffer
    Download, // bytes downloaded so far
    End,      // the download buffer's size
};

enum class TagKind {
    Http, // the reply's header lines, when it was an HTTP reply
    Icy,  // the same, when it was a Shoutcast "ICY 200 OK" reply
    Meta, // the stream's latest ICY metadata text
};

struct EngineSettings {
    // The name the sound server shows for the program's playback.
    std::string applicationName = programName.toStdString();
    std::chrono::milliseconds soundServerTimeout{5000};
    NetworkSettings network;
    // How deep playlists may point to further playlists.
    int playlistDepth = 4;
    // How many of a playlist's entries are tried before it counts as dead.
    std::size_t playlistEntriesTried = 10;
    // The longest a station may take to open, playlists and their entries included.
    std::chrono::milliseconds openTimeout{20000};
};

// The program's audio engine: station streams over HTTP(S) with their
// playlists and metadata, local files, and output through the sound server,
// whose default sink volume is the system's master level.
//
// Every call may come from any thread. A failed call leaves its reason for
// lastEngineError() on the calling thread; a successful one leaves Ok.
// Callbacks run on the engine's own threads; they may call the engine but
// must not free the stream they are called for. freeStream() and free() wait
// for those threads, a callback still running included, so a callback that
// waits for the freeing thread must be released before.
class AudioEngine {
public:
    // The engine's interface version; version() gives the same number only when
    // the libraries found at run time are the ones the engine was built for.
    static constexpr int interfaceVersion = 0x0100;
    static int version();

    explicit AudioEngine(EngineSettings settings = {});
    // Frees the engine and waits for threads still inside createUrlStream().
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Starts the engine. The sound server is reached in the background, and
    // again whenever it goes away; init() never waits for it.
    bool init();
    // Stops and frees every stream and disconnects. Safe to call twice.
    void free();
    bool isRunning() const;

    // stop() silences every stream except the signal sound; they stay
    // allocated. start() lets output begin again.
    bool start();
    bool stop();

    // Waits, at most the sound server timeout, until the server is connected;
    // NoSoundServer when it is not. Not for the window thread.
    bool waitForSoundServer();

    // The level now: a round trip to the server. Not for the window thread.
    std::optional<float> masterVolume();
    // The level found on the first connection to the server, to be put back.
    std::optional<float> initialMasterVolume() const;
    // Never waits: the engine takes the level to the server on its own
    // thread, now or once connected, and of levels set in a row the last one
    // wins. Above 1 is held at 1.
    bool setMasterVolume(float level);
    // Waits, at most the sound server timeout, until the last level set has
    // reached the server; Output when it has not.
    bool waitForMasterVolume();
    // Puts back the exact sink volume found, waiting as waitForMasterVolume().
    bool restoreMasterVolume();

    using DownloadStatusCallback = std::function<void(std::string_view statusText)>;
    using MetaSyncCallback = std::function<void(StreamId)>;
    using EndSyncCallback = std::function<void(StreamId)>;

    // Connects (following playlists) and opens the decoder; blocks meanwhile,
    // also for the sound server (NoSoundServer without one in time), at most
    // for the settings' openTimeout (then Timeout). free() and
    // cancelOpenings() cut it short with Cancelled.
    StreamId createUrlStream(const std::string& address, DownloadStatusCallback onStatus = {});
    // Makes every createUrlStream() under way give up at once.
    void cancelOpenings();
    // Never waits for the sound server: NoSoundServer while none is connected.
    // A stream created to be freed once it has played out needs no freeStream().
    StreamId createFileStream(const std::string& path, bool freeWhenEnded = false);
    bool freeStream(StreamId stream);
    bool play(StreamId stream);

    std::optional<std::uint64_t> filePosition(StreamId stream, FilePosition which);
    // Waits up to `timeout` for the download to pass `downloaded` bytes.
    void waitForDownload(StreamId stream, std::uint64_t downloaded,
                         std::chrono::milliseconds timeout);
    std::optional<std::vector<std::string>> tags(StreamId stream, TagKind kind);
    // Calls back on each change of the stream's ICY metadata.
    bool setMetaSync(StreamId stream, MetaSyncCallback callback);
    // Calls back once when the stream has been played to its end: its server
    // closed the connection, failed, or sent nothing for the stall timeout.
    // At once, on the calling thread, if that has already happened; never
    // for a stream freed before its end.
    bool setEndSync(StreamId stream, EndSyncCallback callback);

    // The separate sound player for signal sounds: each call replaces the sound
    // still playing; stop() leaves it alone. False when the file cannot be
    // played; never waits for the sound server (NoSoundServer while none is
    // connected).
    bool playSound(const std::string& path);
    // True while the last signal sound has not been heard to its end.
    bool soundPlaying() const;

private:
    struct Opened;
    struct Opening;
    class OpeningWatch;
    Opened openAddress(Opening& opening, const std::string& address,
                       const DownloadStatusCallback& onStatus, int depth,
                       std::set<std::string>& visited);
    // Plays the entries of a station playlist, each in turn until one plays.
    Opened openEntries(Opening& opening, std::vector<std::string> entries,
                       const DownloadStatusCallback& onStatus, int depth,
                       std::set<std::string>& visited);
    // An HLS playlist read from `address`: a master one's variants are tried
    // in turn; a media one's segments are played.
    Opened openHls(Opening& opening, const std::string& address, const std::string& text,
                   const DownloadStatusCallback& onStatus, int depth,
                   std::set<std::string>& visited);
    // With the mutex held.
    void stopOpening(Opening& opening, EngineError reason);
    std::shared_ptr<Channel> channelOf(StreamId stream);
    std::shared_ptr<PulseConnection> soundServer() const;
    StreamId adopt(std::shared_ptr<Channel> channel, bool freeWhenEnded);
    void freeEndedChannels();

    const EngineSettings settings;
    mutable std::mutex mutex;
    std::shared_ptr<PulseConnection> pulse;
    std::map<StreamId, std::shared_ptr<Channel>> channels;
    std::set<StreamId> freedWhenEnded;
    std::set<Opening*> openings;
    std::condition_variable openingsChanged;
    std::shared_ptr<Channel> sound;
    StreamId lastStream = 0;
};

} // namespace radio

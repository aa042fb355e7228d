#pragma once

namespace radio {

// The audio engine's error codes. The user sees them as "(error code: N)", so
// their numbers never change once released.
enum class EngineError : int {
    Ok = 0,
    NoSoundServer = 1, // no sound server could be reached
    NotStarted = 2,    // the engine is not running: never started, or already freed
    BadHandle = 3,     // no such stream
    FileOpen = 4,      // a local file cannot be opened
    Connect = 5,       // the station's server cannot be reached
    BadReply = 6,      // the server answered with an error, or with something that is no HTTP
    Timeout = 7,       // the server went quiet, or the stream did not open in time
    Format = 8,        // the data is no audio the engine can decode
    Playlist = 9,      // a playlist without a playable entry, or one that points to itself
    Cancelled = 10,    // the opening was called off, or the engine freed meanwhile
    Output = 11,       // the sound server refused to play
    NotAvailable = 12, // the information asked for does not exist, e.g. no such tags
    Ended = 13,        // the download has ended, so the buffer will fill no further
    Internal = 14,     // the engine itself failed, e.g. out of memory
};

// Each thread keeps the code of its own last failed engine call, so that a
// worker's failure never shows up in an error box of the window thread.
int lastEngineError();
void setLastEngineError(EngineError error);

} // namespace radio

#pragma once

#include "core/UserError.h"
#include "radioengine/AudioEngine.h"
#include "radioengine/StreamConnection.h"
#include "radioengine/StreamReporter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace radio {

// Why the engine could not start at all (a sound server that is not there yet
// is no such reason). The window shows the text and the program ends.
class EngineStartError : public UserError {
public:
    enum class Reason {
        WrongVersion, // shown without owner or caption, with the error icon
        NoDevice,     // shown owned by the window, no caption
    };
    EngineStartError(Reason reason_, const QString& text) : UserError(text), reason(reason_) {}
    const Reason reason;
};

// The radio's audio as the window sees it: starting and stopping the engine,
// the master level, the radio's off switch, reminders' audio files and the
// signal sound, and the station connection with its reports. Create it on the
// window thread.
class EngineSession {
public:
    explicit EngineSession(EngineSettings settings = {});
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Version check, then the engine starts; it reaches the sound server in
    // the background, never waiting for it here. Throws EngineStartError.
    void StartAudioEngine();
    // Stops the sound, puts back the master level found at start and frees the
    // engine; a connection still under way is cut short. Safe to run twice.
    void StopAudioEngine();

    // The text of the engine's error box: the message, then a line with the
    // calling thread's last engine error code.
    static QString engineErrorText(const QString& message);
    // The two boxes shown, in order, when a connection fails with the worker's
    // error code `workerCode`; only the device box when the worker found no
    // sound server.
    static QStringList connectionFailureTexts(qint64 workerCode);

    // Without a sound server, these two show the device box.
    void PlayAudioFile(const QString& path);
    // Calls off a connection under way and silences every stream; output can
    // start again at once. A playing stream stays allocated until the next
    // station or the end.
    void RadioOff();
    // 0 silent, 1 full; more than 1 is held at full. Never waits for the
    // sound server.
    void SetVolume(float level);
    // The signal sound; false when it cannot be played (beep instead).
    bool PlaySound(const QString& path);
    bool SoundPlaying() const { return engine.soundPlaying(); }
    // The master level found when the sound server was first reached, put
    // back by StopAudioEngine(); nothing while it has not been reached.
    std::optional<float> InitialVolume() const { return engine.initialMasterVolume(); }

    // A connection still under way is called off for the new one.
    void StartStream(const QString& address) { connection.StartStream(address); }
    StreamReporter& reporter() { return streamReporter; }
    StreamConnection& streamConnection() { return connection; }
    AudioEngine& audioEngine() { return engine; }

private:
    void showWhenNoSoundServer() const;

    AudioEngine engine;
    StreamReporter streamReporter;
    StreamConnection connection;
    bool started = false;
};

} // namespace radio

#include "radioengine/EngineSession.h"

#include "core/MessagePresenter.h"

#include <QFile>

namespace radio {

namespace {

// The user sees an error code on a line of its own below the message.
QString withErrorCode(const QString& message, qint64 code) {
    return message + QStringLiteral("\r\n(error code: %1)").arg(code);
}

const QString noDeviceMessage = QStringLiteral("Can't initialize device");

} // namespace

EngineSession::EngineSession(EngineSettings settings)
    : engine(std::move(settings)), connection(engine, streamReporter) {}

EngineSession::~EngineSession() {
    StopAudioEngine();
}

void EngineSession::StartAudioEngine() {
    if (AudioEngine::version() != AudioEngine::interfaceVersion)
        throw EngineStartError(EngineStartError::Reason::WrongVersion,
                               QStringLiteral("An incorrect version of BASS.DLL was loaded"));
    if (!engine.init())
        throw EngineStartError(EngineStartError::Reason::NoDevice,
                               engineErrorText(noDeviceMessage));
    started = true;
}

void EngineSession::StopAudioEngine() {
    // Reports can no longer reach a window that is going away; a worker
    // waiting to deliver one must not hold up the end.
    streamReporter.close();
    if (started) {
        engine.stop();
        // Waits at most the sound server timeout, and not at all without a server.
        engine.restoreMasterVolume();
        started = false;
    }
    engine.free();
}

QString EngineSession::engineErrorText(const QString& message) {
    return withErrorCode(message, lastEngineError());
}

QStringList EngineSession::connectionFailureTexts(qint64 workerCode) {
    if (workerCode == static_cast<qint64>(EngineError::NoSoundServer))
        return {withErrorCode(noDeviceMessage, workerCode)};
    const QString message = QStringLiteral("Can't play the stream");
    return {engineErrorText(message), withErrorCode(message, workerCode)};
}

void EngineSession::PlayAudioFile(const QString& path) {
    const StreamId stream = engine.createFileStream(QFile::encodeName(path).toStdString(), true);
    if (stream == 0)
        showWhenNoSoundServer();
    else
        engine.play(stream);
}

void EngineSession::showWhenNoSoundServer() const {
    if (lastEngineError() == static_cast<int>(EngineError::NoSoundServer))
        messages::present({.text = engineErrorText(noDeviceMessage)});
}

void EngineSession::RadioOff() {
    // First, so that the connection cannot start playing after the stop.
    connection.CancelConnection();
    engine.stop();
    engine.start();
}

void EngineSession::SetVolume(float level) {
    engine.setMasterVolume(level);
}

bool EngineSession::PlaySound(const QString& path) {
    if (engine.playSound(QFile::encodeName(path).toStdString()))
        return true;
    showWhenNoSoundServer();
    return false;
}

} // namespace radio

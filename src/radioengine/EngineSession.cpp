#include "radioengine/EngineSession.h"

#include <QFile>

namespace radio {

namespace {

// The user sees an error code on a line of its own below the message.
QString withErrorCode(const QString& message, qint64 code) {
    return message + QStringLiteral("\r\n(error code: %1)").arg(code);
}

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
                               engineErrorText(QStringLiteral("Can't initialize device")));
    initialVolume = engine.masterVolume().value_or(1.0f);
    started = true;
}

void EngineSession::StopAudioEngine() {
    // Reports can no longer reach a window that is going away; a worker
    // waiting to deliver one must not hold up the end.
    streamReporter.close();
    if (started) {
        engine.stop();
        engine.restoreMasterVolume();
        started = false;
    }
    engine.free();
}

QString EngineSession::engineErrorText(const QString& message) {
    return withErrorCode(message, lastEngineError());
}

QStringList EngineSession::connectionFailureTexts(qint64 workerCode) {
    const QString message = QStringLiteral("Can't play the stream");
    return {engineErrorText(message), withErrorCode(message, workerCode)};
}

void EngineSession::PlayAudioFile(const QString& path) {
    const StreamId stream = engine.createFileStream(QFile::encodeName(path).toStdString(), true);
    engine.play(stream);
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
    return engine.playSound(QFile::encodeName(path).toStdString());
}

} // namespace radio

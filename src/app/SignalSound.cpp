#include "app/SignalSound.h"

#include "core/ErrorHandling.h"
#include "radioengine/EngineSession.h"

#include <QApplication>

using namespace std::chrono_literals;

SignalSound::SignalSound(radio::EngineSession& audio_, QObject* parent)
    : QObject(parent), audio(audio_) {
    // The engine does not call back at the end of a sound; a look twenty
    // times a second keeps the gap between the rings short.
    waitForEnd.setInterval(50ms);
    connect(&waitForEnd, &QTimer::timeout, this, errors::guard([this] {
        if (audio.SoundPlaying())
            return;
        waitForEnd.stop();
        playOnce();
    }));
}

void SignalSound::play(const QString& soundPath, int count) {
    waitForEnd.stop();
    left = count;
    path = soundPath;
    if (left > 0)
        playOnce();
}

void SignalSound::playOnce() {
    --left;
    if (!audio.PlaySound(path))
        QApplication::beep();
    if (left > 0)
        waitForEnd.start();
}

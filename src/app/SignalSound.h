#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace radio {
class EngineSession;
} // namespace radio

// The signal sound, played a number of times one after another without
// holding up the window: each time begins when the one before has been heard
// to its end. A new request replaces what is left of an earlier one. A file
// the engine cannot play gives the desktop's beep instead.
class SignalSound : public QObject {
    Q_OBJECT
public:
    SignalSound(radio::EngineSession& audio, QObject* parent);

    void play(const QString& path, int count);
    // Times still to begin after the one sounding now.
    int timesLeft() const { return left; }

private:
    void playOnce();

    radio::EngineSession& audio;
    QString path;
    int left = 0;
    QTimer waitForEnd;
};

#pragma once

// What the stopwatch and countdown panel needs of the window and the desktop.
class TimersPanelHost {
public:
    virtual ~TimersPanelHost() = default;
    // Makes the panel the one the window shows (the top bar's
    // "Stopky/Odpočet").
    virtual void showTimersPanel() = 0;
    // The user's signal sound, `count` times one after another.
    virtual void playSignalSound(int count) = 0;
    // A countdown has run out (the sound, if wanted, is already asked for):
    // a window the user cannot see says so on the desktop as well.
    virtual void countdownEnded() = 0;
};

#pragma once

#include "core/ui/BlinkingSeparator.h"

#include <QObject>

class QFrame;
class QWidget;

// The stopwatch and countdown panel (the window's sPanel_3): the digit frame
// sPanelStopky with its two colons, each a lit and a dimmed picture, that
// blink while a timer runs.
class TimersPanel : public QObject {
    Q_OBJECT
public:
    // The controls are built on sPanel_3, which owns them and this object.
    explicit TimersPanel(QWidget* sPanel_3);

    // The frame the stopwatch's digits are drawn in.
    QFrame* StopkyFrame() const { return sPanelStopky; }

    // Which timer runs: 0 none; anything else blinks the colons on every tick.
    int ActiveTimer() const { return activeTimer; }
    void SetActiveTimer(int timer) { activeTimer = timer; }

    void BlinkStopkySeparators() { separators.blink(); }

private:
    QFrame* sPanelStopky;
    BlinkingSeparator separators;
    int activeTimer = 0;
};

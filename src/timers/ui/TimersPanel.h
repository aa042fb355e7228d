#pragma once

#include "core/MonotonicClock.h"
#include "core/ui/BlinkingSeparator.h"
#include "timers/TimersModel.h"

#include <QObject>
#include <QTimer>

#include <array>

class DigitDisplay;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TimersPanelHost;

// The stopwatch and countdown panel (the window's sPanel_3): the six digits on
// the black frame sPanelStopky with two colons that blink while a timer is
// started, the mode buttons Stopky and Odpočet, Start and Vynulovat, the
// countdown's six + and - buttons and "Zvuk". The timers keep running while
// another panel shows, and a countdown rings at its end wherever the user is.
//
// The handlers keep the window design's names; every control reaches its
// handler through the error guard.
class TimersPanel : public QObject {
    Q_OBJECT
public:
    // The controls are built on sPanel_3, which owns them and this object.
    // Readings come from `clock`.
    TimersPanel(QWidget* sPanel_3, const MonotonicClock& clock, TimersPanelHost& host);

    // The six digit positions, whose pictures the clock face loads.
    DigitDisplay& StopkyDigits() const { return *digits; }

    // The top bar's "Stopky/Odpočet": shows the panel, then sets it up for
    // the timer started, or as a zeroed stopwatch.
    void sBitBtn3Click();
    void sBitBtnStopkyClick();
    void sBitBtnOdpocetClick();
    void sBitBtnStartClick();
    void sBitBtnResetClick();
    // A field's + (step 1) or - (step -1).
    void fieldButtonClick(timers::Field field, int step);
    void TimerStopkyTimer();
    void TimerOdpocetTimer();

    // Which timer is started: 0 none, 1 the stopwatch, 2 the countdown. The
    // window's tick blinks the colons while it is not 0.
    int ActiveTimer() const { return model.activeTimer(); }
    void BlinkStopkySeparators() { separators.blink(); }

    const timers::TimersModel& state() const { return model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* sPanel_3);
    void followStopwatch();
    void showState();
    void showReading();
    void armCountdownTick();
    void handle(timers::Outcome outcome);

    TimersPanelHost& host;
    timers::TimersModel model;

    bool opened = false;
    QFrame* sPanelStopky = nullptr;
    DigitDisplay* digits = nullptr;
    BlinkingSeparator separators;
    QLabel* sLabelHHMM = nullptr;
    QLabel* sLabelSSMS = nullptr;
    QPushButton* sBitBtnStopky = nullptr;
    QPushButton* sBitBtnOdpocet = nullptr;
    QPushButton* sBitBtnStart = nullptr;
    QPushButton* sBitBtnReset = nullptr;
    // Up1, Down1, Up2, Down2, Up3, Down3: hours, minutes and seconds.
    std::array<QPushButton*, 6> fieldButtons{};
    QCheckBox* sCheckBoxZvuk = nullptr;
    // Children of the panel, found by name like its controls.
    QTimer TimerStopky{this};
    QTimer TimerOdpocet{this};
};

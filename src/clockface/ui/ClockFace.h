#pragma once

#include "core/Clock.h"
#include "core/ui/BlinkingSeparator.h"

#include <QObject>
#include <QString>

class DigitDisplay;
class QFrame;
class QLabel;
class QWidget;

// The big clock on the main panel (the black frame sPanelHodiny with its four
// digits and blinking colon) and the stopwatch's digit pictures. All pictures
// are read from the skin image folder once, at start-up.
class ClockFace : public QObject {
    Q_OBJECT
public:
    // Builds sPanelHodiny on the main panel, which owns it and this object.
    // The stopwatch panel's `stopkyDigits` get their pictures here too. The
    // clock face shows the time `clock` gives.
    ClockFace(QWidget* sPanel_1, DigitDisplay& stopkyDigits, const Clock& clock);

    // Both throw UserError on a missing or unreadable picture; pictures loaded
    // before the failing one stay loaded.
    void LoadHodinyDigits(const QString& skinImageFolder);
    void LoadStopkyDigits(const QString& skinImageFolder);

    void ShowClockPanel();
    void HideClockDigits();
    void ShowClockTime();
    void BlinkClockSeparator() { clockSeparator.blink(); }

private:
    const Clock& clock;
    QFrame* sPanelHodiny;
    DigitDisplay* hodiny;
    DigitDisplay* stopky;
    QLabel* separator;
    QLabel* separatorD;
    BlinkingSeparator clockSeparator;
};

#pragma once

#include "clockface/ui/BlinkingSeparator.h"

#include <QLabel>
#include <QString>
#include <QTime>

class DigitDisplay;
class QFrame;

// The big clock on the main panel and the stopwatch's digit pictures. All
// pictures are read from the skin image folder once, at start-up.
class ClockFace {
public:
    // `hodinyPanel` is the black clock panel, `stopkyPanel` the stopwatch's.
    ClockFace(QFrame* hodinyPanel, QFrame* stopkyPanel);

    // Both throw UserError on a missing or unreadable picture; pictures loaded
    // before the failing one stay loaded.
    void LoadHodinyDigits(const QString& skinImageFolder);
    void LoadStopkyDigits(const QString& skinImageFolder);

    void ShowClockPanel();
    void HideClockDigits();
    void ShowClockTime(const QTime& now);
    void BlinkClockSeparator() { clockSeparator.blink(); }

    DigitDisplay& HodinyDigits() { return *hodiny; }
    DigitDisplay& StopkyDigits() { return *stopky; }
    QLabel* Separator() const { return separator; }
    QLabel* SeparatorD() const { return separatorD; }

private:
    QFrame* hodinyPanel;
    DigitDisplay* hodiny;
    DigitDisplay* stopky;
    QLabel* separator;
    QLabel* separatorD;
    BlinkingSeparator clockSeparator;
};

#pragma once

#include "core/Clock.h"

#include <QString>

// What the one-second tick has to do, asked step by step: the window runs the
// tick's steps in order and asks here whether each is due. Date and minute
// changes are tests on text, so a clock set back or a jump over hours counts
// as one change. Each question is asked at the step that needs it, so a step
// that fails leaves the later questions for the next tick.
class MainTick {
public:
    explicit MainTick(const Clock& clock);

    // Takes today's date and the current minute as already seen.
    void RememberNow();

    // True once per new date, and per new minute; the new value is remembered
    // before the answer is given.
    bool DateChanged();
    bool MinuteChanged();
    // Counts a tick; true on the ticks where today's two labels take turns.
    bool RotateTodayLabels();

    const QString& RememberedDate() const { return rememberedDate; }
    const QString& RememberedMinute() const { return rememberedMinute; }
    int LabelTicks() const { return labelTicks; }

private:
    const Clock& clock;
    QString rememberedDate;
    QString rememberedMinute;
    int labelTicks = 0;
};

#pragma once

#include "core/Clock.h"

#include <QString>

#include <functional>

// What the one-second tick calls. Each step is optional: a subsystem that is
// not wired simply is not called.
struct TickSteps {
    std::function<void()> UpdateTodayLine;
    std::function<void()> ShowClockTime;
    std::function<void()> CheckEvents;
    std::function<void()> UpdateNearestEvent;
    std::function<int()> ActiveTimer;
    std::function<void()> BlinkStopkySeparators;
    std::function<void()> BlinkClockSeparator;
    std::function<void()> SwapTodayLabels;
};

// The tick decides when the other subsystems run and in which order; it does
// none of their work itself. Date and minute changes are tests on text, so a
// clock set back or a jump over hours counts as one change.
class MainTick {
public:
    MainTick(const Clock& clock, TickSteps steps);

    // Takes today's date and the current minute as already seen.
    void RememberNow();

    bool DateChanged();
    bool MinuteChanged();
    void RotateTodayLabels();
    void Timer1Timer();

    const QString& RememberedDate() const { return rememberedDate; }
    const QString& RememberedMinute() const { return rememberedMinute; }
    int LabelTicks() const { return labelTicks; }

private:
    const Clock& clock;
    TickSteps steps;
    QString rememberedDate;
    QString rememberedMinute;
    int labelTicks = 0;
};

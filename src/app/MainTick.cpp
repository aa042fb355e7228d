#include "app/MainTick.h"

#include "core/CzechFormat.h"

namespace {
void call(const std::function<void()>& step) {
    if (step)
        step();
}
} // namespace

MainTick::MainTick(const Clock& clock_, TickSteps steps_)
    : clock(clock_), steps(std::move(steps_)) {}

void MainTick::RememberNow() {
    const QDateTime now = clock.now();
    rememberedDate = czech::shortDate(now.date());
    rememberedMinute = czech::hourMinute(now.time());
}

bool MainTick::DateChanged() {
    QString today = czech::shortDate(clock.now().date());
    if (today == rememberedDate)
        return false;
    rememberedDate = std::move(today);
    return true;
}

bool MainTick::MinuteChanged() {
    QString minute = czech::hourMinute(clock.now().time());
    if (minute == rememberedMinute)
        return false;
    rememberedMinute = std::move(minute);
    return true;
}

void MainTick::RotateTodayLabels() {
    ++labelTicks;
    if (labelTicks <= 3)
        return;
    call(steps.SwapTodayLabels);
    labelTicks = 1;
}

void MainTick::Timer1Timer() {
    // The date test runs first so that at midnight today's line is renewed
    // before the clock shows 00:00 and before the reminders of 00:00 fire.
    if (DateChanged())
        call(steps.UpdateTodayLine);
    // The minute is remembered before the reminders run: a reminder's message
    // box keeps ticks running inside it, and they must not fire it again.
    if (MinuteChanged()) {
        call(steps.ShowClockTime);
        call(steps.CheckEvents);
        call(steps.UpdateNearestEvent);
    }
    if (steps.ActiveTimer && steps.ActiveTimer() != 0)
        call(steps.BlinkStopkySeparators);
    call(steps.BlinkClockSeparator);
    RotateTodayLabels();
}

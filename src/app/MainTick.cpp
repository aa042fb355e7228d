/*
 * Remembers the last date and minute as text formatted from the clock, and counts ticks for the
 * label rotation.
 */
#include "app/MainTick.h"

#include "core/CzechFormat.h"

MainTick::MainTick(const Clock& clock_) : clock(clock_) {}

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

bool MainTick::RotateTodayLabels() {
    ++labelTicks;
    // Ticks 1 to 3 answer false. The fourth answers true and restarts the count at 1, so from then
    // on every third tick is true.
    if (labelTicks <= 3)
        return false;
    labelTicks = 1;
    return true;
}

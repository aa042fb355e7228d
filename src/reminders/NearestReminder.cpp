/*
 * Finds the switched-on slot that comes due next and turns it into the panel's line and picture
 * number. momentOf turns a slot's stored date and time into a moment, and nearestReminder keeps
 * the earliest one ahead of now. The other two functions only format that result.
 */
#include "reminders/NearestReminder.h"

#include "core/CzechFormat.h"

namespace reminders {
namespace {

// Moments at or after today's midnight plus this many days are ignored.
constexpr int searchedDays = 5000;
constexpr qint64 msPerMinute = 60'000;
constexpr qint64 msPerDay = 24 * 60 * msPerMinute;

std::optional<QDateTime> momentOf(const Slot& slot, const QDateTime& now) {
    const QDate date = QDate::fromString(slot.date, QStringLiteral("dd.MM.yyyy"));
    const QTime time = QTime::fromString(slot.time, QStringLiteral("HH:mm"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime stored(date, time);
    // A stored moment still ahead is used as it is, even for an every-day slot. A past one-time
    // moment is returned anyway, and the caller's test for "after now" discards it.
    if (stored >= now || slot.everyDay != yes)
        return stored;
    // With now at 14:30:20 and a time of 09:00 or 14:30, the moment is tomorrow at that time. With
    // a time of 16:00, it is today at 16:00.
    const QDate day = now.time() > time ? now.date().addDays(1) : now.date();
    return QDateTime(day, time);
}

} // namespace

std::optional<NearestReminder> nearestReminder(const Slots& slots, const QDateTime& now) {
    QDateTime limit(now.date().addDays(searchedDays), QTime(0, 0));
    std::optional<NearestReminder> chosen;
    for (int n = 1; n <= slotCount; ++n) {
        const Slot& slot = slots[static_cast<std::size_t>(n - 1)];
        if (!slot.enabled)
            continue;
        const auto moment = momentOf(slot, now);
        // limit shrinks to each chosen moment, so a later slot must be strictly earlier to replace
        // the choice.
        if (moment && *moment > now && *moment < limit) {
            limit = *moment;
            chosen = NearestReminder{n, slot.action, *moment};
        }
    }
    return chosen;
}

QString nearestReminderLine(const std::optional<NearestReminder>& nearest, const QDateTime& now) {
    if (!nearest)
        return noReminderText;
    // A moment 2 h 24 min 10 s ahead gives 2:25:10, shown as 02:25. A moment a day or more ahead
    // wraps: 1 day 3 min ahead shows 00:04.
    const qint64 left = (now.msecsTo(nearest->moment) + msPerMinute) % msPerDay;
    const QTime shown = QTime(0, 0).addMSecs(static_cast<int>(left));
    return QStringLiteral(" v %1 %2 (zbývá: %3)")
        .arg(czech::hourMinute(nearest->moment.time()), actionPhrase(nearest->action),
             czech::hourMinute(shown));
}

int nearestReminderPicture(const std::optional<NearestReminder>& nearest) {
    return nearest ? nearest->action + 1 : 0;
}

} // namespace reminders

#pragma once

#include "reminders/ReminderSlot.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The reminder that comes due next, as the main panel's line names it.
namespace reminders {

struct NearestReminder {
    int slot = 0; // 1..8
    int action = 0;
    QDateTime moment;
};

// Among the switched-on slots, the one whose moment is the first strictly
// after `now` and strictly before today's midnight plus 5000 days; the lower
// slot wins a tie. A one-time slot's moment is its date at its time. An
// every-day slot's is the same while that is still ahead; otherwise today at
// its time, or tomorrow when that time of day has passed.
std::optional<NearestReminder> nearestReminder(const Slots& slots, const QDateTime& now);

// " v 12:00 zobrazí upozornění (zbývá: 02:25)": the slot's time, the action's
// phrase and the time left to one minute past the moment, modulo a day, as
// "hh:nn". Without a reminder, "Žádná upozornění".
QString nearestReminderLine(const std::optional<NearestReminder>& nearest, const QDateTime& now);

// The picture beside the line: 0 for none, the action + 1 for a reminder.
int nearestReminderPicture(const std::optional<NearestReminder>& nearest);

inline const QString noReminderText = QStringLiteral("Žádná upozornění");

} // namespace reminders

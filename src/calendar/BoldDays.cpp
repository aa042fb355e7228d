/*
 * Turns own-holiday entries into a bit set of one month's days, checking each entry's day key on
 * the way.
 */
#include "calendar/BoldDays.h"

#include "calendar/DayKey.h"
#include "core/UserError.h"

quint32 BoldDaysOfMonth(const QStringList& entries, int month) {
    quint32 days = 0;
    for (const QString& entry : entries) {
        const QString key = entry.left(5);
        const auto day = ReadDayKey(key);
        if (!day)
            throw UserError(QStringLiteral("'%1' is not a valid date").arg(key));
        if (day->month == month)
            days |= quint32{1} << (day->day - 1);
    }
    return days;
}

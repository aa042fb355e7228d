/*
 * Assembles the today line's name-day, date and own-holiday texts and colours for one day, from
 * the name-day table and the holiday entries.
 */
#include "calendar/TodayLine.h"

#include "calendar/DayKey.h"
#include "calendar/HolidayList.h"
#include "calendar/NameDays.h"
#include "core/CzechFormat.h"

QString WeekdayAndDate(const QDate& day) {
    return WeekdayName(day) + u' ' + czech::shortDate(day) + u' ';
}

TodayLine TodayLineFor(const QDate& today, const QString& dataFolder, const QStringList& holidays) {
    const QString key = DayKey(today);
    TodayLine line;
    line.jmeniny = QStringLiteral("svátek má ") + LookupNameDay(dataFolder, key);
    line.dnes = WeekdayAndDate(today);
    // The first holiday entry for the day wins; with none, the placeholder text is shown in the
    // plain label colour.
    if (const auto holiday = HolidayOn(holidays, key)) {
        line.svatek = *holiday;
        line.svatekColour = ownHolidayColour;
    } else {
        line.svatek = noOwnHolidayText;
        line.svatekColour = labelColour;
    }
    return line;
}

/*
 * Writes and reads the year-free "dd.mm" day keys and places a key in a given year, checking days
 * against a leap year so that 29.02 counts as valid.
 */
#include "calendar/DayKey.h"

namespace {

// Any leap year will do: it holds every day a key can name.
constexpr int leapYear = 2000;

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Accepts only ASCII digits, so signs, blanks and other Unicode digits that digitValue would read
// are refused.
std::optional<int> twoDigits(QStringView text) {
    if (text.size() != 2 || !isAsciiDigit(text[0]) || !isAsciiDigit(text[1]))
        return std::nullopt;
    return text[0].digitValue() * 10 + text[1].digitValue();
}

} // namespace

QString DayKey(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM"));
}

std::optional<MonthDay> ReadDayKey(QStringView key) {
    if (key.size() != 5 || key[2] != u'.')
        return std::nullopt;
    const auto day = twoDigits(key.first(2));
    const auto month = twoDigits(key.sliced(3));
    if (!day || !month || !QDate::isValid(leapYear, *month, *day))
        return std::nullopt;
    return MonthDay{*month, *day};
}

QDate DateInYear(MonthDay day, int year) {
    // For 29.02 in 2023 this gives 28 February 2023.
    if (day.month == 2 && day.day == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, day.month, day.day);
}

#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// A day of the year without a year, written "dd.mm" (05.03 is 5 March). It keys
// both the name-day table and the own holidays, so both recur every year.

struct MonthDay {
    int month = 1;
    int day = 1;
};

QString DayKey(const QDate& date);

// Reads exactly "dd.mm" (two digits, full stop, two digits) naming a day that
// exists in some year; 29.02 is accepted because leap years have it. Anything
// else, a hand-edited "1.5." included, is not a day key.
std::optional<MonthDay> ReadDayKey(QStringView key);

// The day in the given year. 29 February falls back to 28 February in years
// without it, so a leap-day holiday still lands in its month.
QDate DateInYear(MonthDay day, int year);

#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

// What the main panel's three today labels show for one day. The window sets
// sLabelDnes, sLabelJmeniny and sLabelSvatek from it. labelColour is the design
// colour of sLabelJmeniny (never changed) and of sLabelSvatek when today has no
// own holiday.
struct TodayLine {
    QString dnes;    // weekday, short date and a trailing blank
    QString jmeniny; // "svátek má " and the day's names
    QString svatek;  // today's own holiday, or the note that there is none
    QColor svatekColour;
};

// What sLabelSvatek says when today has no own holiday.
inline const QString noOwnHolidayText = QStringLiteral("dnes žádný vlastní záznam");

inline const QColor labelColour{55, 148, 229};
inline const QColor ownHolidayColour{120, 192, 255};

// The weekday, the short date and a trailing blank ("Čtvrtek 24.12.2026 "):
// what sLabelDnes shows, on its own when the window is shown and as part of
// the today line.
QString WeekdayAndDate(const QDate& day);

// Throws UserError when the name-day table cannot be read; the labels must then
// keep what they show, so nothing should be applied.
TodayLine TodayLineFor(const QDate& today, const QString& dataFolder, const QStringList& holidays);

#pragma once

#include <QDate>
#include <QString>

// The names celebrated on the given day ("dd.mm") according to the name-day
// table jmeniny.txt in the data folder, or "" when the table has no line for
// it. The file is read afresh on every call. Throws UserError "File not found"
// when the table is missing.
QString LookupNameDay(const QString& dataFolder, const QString& dayKey);

// The Czech name of the date's weekday: "Pondělí" … "Neděle".
QString WeekdayName(const QDate& date);

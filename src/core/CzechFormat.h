#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Fixed Czech regional formats, whatever the system's locale says.
namespace czech {

// The short date, "dd.MM.yyyy" (24.12.2026).
inline QString shortDate(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// A time of day as "hh:nn" on 24 hours (07:05).
inline QString hourMinute(const QTime& t) {
    return t.toString(QStringLiteral("HH:mm"));
}

} // namespace czech

#pragma once

#include <QDir>
#include <QString>

// The calendar's two files, both kept in the data folder.
namespace calendar_files {

inline QString nameDayTable(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("jmeniny.txt"));
}

inline QString ownHolidays(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("svatky.txt"));
}

} // namespace calendar_files

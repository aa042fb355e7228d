#include "calendar/NameDays.h"

#include "calendar/CalendarFiles.h"
#include "core/FileErrors.h"
#include "text/Cp1250.h"

#include <QFile>
#include <array>

namespace {

// One line per day of a leap year; whatever follows is not part of the table.
constexpr int tableLines = 366;

// "dd.mm", two separator characters, then the names.
constexpr qsizetype keyLength = 5;
constexpr qsizetype namesStart = 7;

QString withoutLineEnd(QByteArray line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return cp1250::decode(line);
}

} // namespace

QString LookupNameDay(const QString& dataFolder, const QString& dayKey) {
    QFile table(calendar_files::nameDayTable(dataFolder));
    openForReading(table);
    QString names;
    for (int i = 0; i < tableLines && !table.atEnd(); ++i) {
        const QString line = withoutLineEnd(table.readLine());
        // Later lines win, so a table can correct a day by repeating it.
        if (line.left(keyLength) == dayKey)
            names = line.mid(namesStart);
    }
    return names;
}

QString WeekdayName(const QDate& date) {
    static const std::array<QString, 7> names = {
        QStringLiteral("Pondělí"), QStringLiteral("Úterý"), QStringLiteral("Středa"),
        QStringLiteral("Čtvrtek"), QStringLiteral("Pátek"), QStringLiteral("Sobota"),
        QStringLiteral("Neděle")};
    return names.at(static_cast<std::size_t>(date.dayOfWeek() - 1));
}

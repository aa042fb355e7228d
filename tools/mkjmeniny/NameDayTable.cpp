/*
 * Converts the UTF-8 name-day source into jmeniny.txt bytes in one pass. Each line loses its CR,
 * is matched against one pattern for key, tab and names, and is checked as a real, unrepeated day
 * before it is encoded in Windows-1250 with CR LF. The first problem throws, so nothing is
 * returned for a partly bad table.
 */
#include "NameDayTable.h"

#include "text/Cp1250.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <stdexcept>

namespace {

constexpr int daysInLeapYear = 366;

// Positions 6 and 7 of a line are not read by the program; two blanks keep the
// names in one column for a reader of the file.
const QString separator = QStringLiteral("  ");

[[noreturn]] void fail(qsizetype lineNumber, const QString& problem) {
    throw std::runtime_error(
        QStringLiteral("line %1: %2").arg(lineNumber).arg(problem).toStdString());
}

} // namespace

QByteArray BuildNameDayTable(const QByteArray& sourceUtf8) {
    static const QRegularExpression entry(QStringLiteral(R"(^(\d\d)\.(\d\d)\t(.+)$)"));

    QStringList lines = QString::fromUtf8(sourceUtf8).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The count is checked before any single line, so a short or long table fails as a whole.
    // After that, 366 distinct valid dates cover every day of a leap year exactly once.
    if (lines.size() != daysInLeapYear)
        fail(lines.size(), QStringLiteral("expected %1 days").arg(daysInLeapYear));

    QByteArray table;
    QSet<QString> keys;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype lineNumber = i + 1;
        const QString line = lines[i].endsWith(u'\r') ? lines[i].chopped(1) : lines[i];
        const auto match = entry.match(line);
        if (!match.hasMatch())
            fail(lineNumber, QStringLiteral("not \"dd.mm<TAB>names\": ") + line);
        // 2000 is a leap year, so 29.02 passes and 30.02 fails. captured(2) is the month and
        // captured(1) the day.
        if (!QDate::isValid(2000, match.captured(2).toInt(), match.captured(1).toInt()))
            fail(lineNumber, QStringLiteral("no such day: ") + line);
        const QString key = line.left(5);
        if (keys.contains(key))
            fail(lineNumber, QStringLiteral("second line for ") + key);
        keys.insert(key);
        const QString names = match.captured(3);
        if (!cp1250::canEncode(names))
            fail(lineNumber, QStringLiteral("names outside Windows-1250: ") + names);
        table += cp1250::encode(key + separator + names + QStringLiteral("\r\n"));
    }
    return table;
}

// jmeniny.txt: one line per day of a leap year, the day key "dd.mm", two blanks
// and the names.

#include "DataFileLayout.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace {

constexpr int daysInLeapYear = 366;

// Positions 6 and 7 of a line are not read by the program; two blanks keep the
// names in one column for a reader of the file.
const QString separator = QStringLiteral("  ");

QStringList nameDayLines(const QList<SourceRow>& rows) {
    static const QRegularExpression dayKey(QStringLiteral(R"(^(\d\d)\.(\d\d)$)"));

    if (rows.size() != daysInLeapYear)
        Fail(QStringLiteral("%1 days instead of %2, one line per day of a leap year")
                 .arg(rows.size())
                 .arg(daysInLeapYear));

    QStringList lines;
    QSet<QString> keys;
    for (const SourceRow& row : rows) {
        const QString& key = row.fields[0];
        const QString& names = row.fields[1];
        const auto match = dayKey.match(key);
        if (!match.hasMatch())
            FailAt(row.lineNumber, QStringLiteral("not a day \"dd.mm\": ") + key);
        if (!QDate::isValid(2000, match.captured(2).toInt(), match.captured(1).toInt()))
            FailAt(row.lineNumber, QStringLiteral("no such day: ") + key);
        if (keys.contains(key))
            FailAt(row.lineNumber, QStringLiteral("second line for ") + key);
        keys.insert(key);
        if (names.isEmpty())
            FailAt(row.lineNumber, QStringLiteral("no names for ") + key);
        RequireWindows1250(row, QStringLiteral("names"), names);
        lines.append(key + separator + names);
    }
    return lines;
}

} // namespace

DataFileLayout NameDayLayout() {
    return {QStringLiteral("jmeniny.txt"),
            {{QStringLiteral("dd.mm"), QStringLiteral("names")}, false},
            nameDayLines};
}

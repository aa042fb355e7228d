#include "calendar/NameDays.h"

#include "calendar/CalendarFiles.h"
#include "core/FileErrors.h"
#include "core/MessagePresenter.h"
#include "text/BoundedLines.h"
#include "text/Cp1250.h"

#include <QFile>
#include <QSet>
#include <algorithm>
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

// The table is looked up at every renewal of the today line; an oversized
// one is reported the first time only.
void reportCutTable(const QString& path) {
    static QSet<QString> reported;
    if (reported.contains(path))
        return;
    reported.insert(path);
    messages::present(
        {cutFileNotice(QStringLiteral("jmeniny.txt")), programName, messages::Icon::Warning});
}

} // namespace

QString LookupNameDay(const QString& dataFolder, const QString& dayKey) {
    const QString path = calendar_files::nameDayTable(dataFolder);
    QFile file(path);
    openForReading(file);
    // Only the table's lines count, yet a file past the bounds is no table
    // the program ships: it is read up to them, and the user is told.
    const TextBounds bounds;
    QByteArray head = readAtMost(file, bounds.bytes + 1);
    const bool tooLong = head.size() > bounds.bytes;
    if (tooLong) {
        head.truncate(bounds.bytes);
        head.truncate(head.lastIndexOf('\n') + 1);
    }
    if (tooLong || head.count('\n') > bounds.lines)
        reportCutTable(path);
    // Keys are ASCII, which Windows-1250 leaves as it is: a line's key is
    // compared as bytes, and only a matching line is decoded.
    const QByteArray key = dayKey.toLatin1();
    QString names;
    qsizetype start = 0;
    for (int i = 0; i < tableLines && start < head.size(); ++i) {
        const qsizetype end = head.indexOf('\n', start);
        const qsizetype next = end < 0 ? head.size() : end + 1;
        const QByteArrayView line = QByteArrayView(head).sliced(start, next - start);
        start = next;
        // Later lines win, so a table can correct a day by repeating it.
        if (line.first(std::min(keyLength, line.size())) == key)
            names = withoutLineEnd(line.toByteArray()).mid(namesStart);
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

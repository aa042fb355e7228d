#include "calendar/HolidayList.h"

#include "core/AtomicSave.h"
#include "core/FileErrors.h"
#include "core/UserError.h"
#include "text/BoundedLines.h"
#include "text/Cp1250.h"
#include "text/Lines.h"
#include "text/StorableText.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr qsizetype keyLength = 5;
constexpr qsizetype nameStart = 6;

const QString lineEnd = QStringLiteral("\r\n");

void requireStorable(const QString& name) {
    cp1250::requireStorable(name, QStringLiteral("Název svátku"), QStringLiteral("svatky.txt"));
}

// A name is one line of svatky.txt, yet the name box takes whatever is
// pasted into it, line breaks included, and one entry must never become two
// lines. Every line break (CR LF counts as one; so do NEL and the Unicode line
// and paragraph separators) and every other C0 control character or DEL
// becomes a space. The C1 controls that stand for the bytes Windows-1250
// leaves unassigned are kept, so an entry read with such a byte is written
// back with it.
QString asOneLine(const QString& name) {
    static const QRegularExpression breakOrControl(
        QStringLiteral("\r\n|[\\x{00}-\\x{1F}\\x{7F}\\x{85}\\x{2028}\\x{2029}]"));
    QString line = name;
    return line.replace(breakOrControl, QStringLiteral(" "));
}

} // namespace

std::optional<QString> HolidayOn(const QStringList& entries, const QString& dayKey) {
    for (const QString& entry : entries) {
        if (entry.left(keyLength) == dayKey)
            return entry.mid(nameStart);
    }
    return std::nullopt;
}

QString EntryName(const QString& entry) {
    return entry.mid(keyLength).trimmed();
}

HolidayList::HolidayList(QString filePath) : path(std::move(filePath)) {}

void HolidayList::load() {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw cannotOpenFile(path, file.errorString());
    }
    BoundedLines read = readBoundedLines(file, LoneCr::EndsLine);
    items = std::move(read.lines);
    cut = read.cut;
}

void HolidayList::requireWhole() const {
    if (cut)
        throw UserError(QStringLiteral("Seznam svátků nelze změnit: soubor \"svatky.txt\" je "
                                       "příliš velký a načten byl jen jeho začátek, takže by se "
                                       "uložením ztratil zbytek."));
}

void HolidayList::save() const {
    requireWhole();
    QByteArray bytes;
    for (const QString& entry : items)
        bytes += cp1250::encode(entry + lineEnd);

    if (const auto failure = saveAtomically(path, bytes))
        throw cannotCreateFile(path, *failure);
}

bool HolidayList::add(const QString& dayKey, const QString& name) {
    requireWhole();
    if (HolidayOn(items, dayKey))
        return false;
    const QString line = asOneLine(name);
    requireStorable(line);
    items.append(dayKey + u' ' + line);
    return true;
}

void HolidayList::remove(int index) {
    requireWhole();
    if (index >= 0 && index < items.size())
        items.removeAt(index);
}

void HolidayList::rename(int index, const QString& name) {
    requireWhole();
    if (index < 0 || index >= items.size())
        return;
    const QString trimmed = asOneLine(name).trimmed();
    requireStorable(trimmed);
    items[index] = items[index].left(keyLength) + u' ' + trimmed;
}

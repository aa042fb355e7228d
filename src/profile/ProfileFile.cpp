/*
 * Keeps an INI file as a list of decoded lines and answers every read and write by scanning that
 * list. reload() fills it from the file's Windows-1250 bytes, and read() and write() both start
 * from findSection() and findKey(). findSection() locates the first matching header and where its
 * section ends. findKey() then searches only that stretch. Writes change memory alone; commit()
 * encodes the lines with CR LF ends and saves them in one step, and a later reload() discards
 * anything not committed.
 */
#include "profile/ProfileFile.h"

#include "core/AtomicSave.h"
#include "core/UserError.h"
#include "text/Cp1250.h"
#include "text/Lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// CR LF, LF and a lone CR all end a line, on reading a file and when a value
// with a line break goes into memory alike, so both read back the same.
constexpr LoneCr loneCr = LoneCr::EndsLine;

// Any line whose first non-blank character is '[' counts as a header, even without a closing
// bracket, so such a line also ends the section before it.
bool isSectionHeader(QStringView line) {
    return trimBlanks(line).startsWith(u'[');
}

// For example "  [ TForm1 ]x" gives "TForm1"; with no ']' the rest of the line is the name.
QStringView sectionNameOf(QStringView line) {
    QStringView name = trimBlanks(line).mid(1);
    const qsizetype close = name.indexOf(u']');
    return trimBlanks(close < 0 ? name : name.left(close));
}

// The key of a "key=value" line; null for lines without "=".
QStringView keyOf(QStringView line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return {};
    return trimBlanks(line.left(equals));
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

} // namespace

ProfileFile::ProfileFile(QString path) : filePath(std::move(path)) {
    reload();
}

void ProfileFile::reload() {
    lines.clear();
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly))
        lines = splitLines(cp1250::decode(file.readAll()), loneCr);
}

ProfileFile::SectionSpan ProfileFile::findSection(QStringView section) const {
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isSectionHeader(lines[i]))
            continue;
        // The first matching header sets span.header; the next header of any name ends the span,
        // so a later section with the same name is never reached.
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(sectionNameOf(lines[i]), section))
            span.header = i;
    }
    span.end = lines.size();
    return span;
}

qsizetype ProfileFile::findKey(const SectionSpan& span, QStringView key) const {
    if (span.header < 0)
        return -1;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const QStringView lineKey = keyOf(lines[i]);
        if (!lineKey.isNull() && sameName(lineKey, key))
            return i;
    }
    return -1;
}

QString ProfileFile::read(QStringView section, QStringView key, const QString& fallback) const {
    const qsizetype index = findKey(findSection(section), key);
    if (index < 0)
        return fallback;
    const QStringView line = lines[index];
    // findKey only returns lines containing '=', so indexOf never gives -1 here.
    QStringView value = trimBlanks(line.mid(line.indexOf(u'=') + 1));
    // "'abc'" reads as abc, while "\"abc'" and a lone quote stay as they are.
    if (value.size() >= 2 && isQuote(value.front()) && value.front() == value.back())
        value = value.mid(1, value.size() - 2);
    return value.left(maxValueLength).toString();
}

void ProfileFile::write(QStringView section, QStringView key, const QString& value) {
    const SectionSpan span = findSection(section);
    const qsizetype existing = findKey(span, key);

    const QString storedKey = existing >= 0 ? keyOf(lines[existing]).toString() : key.toString();
    // A value containing a line break yields several lines, and the later ones may afterwards be
    // taken as keys or headers.
    const QStringList newLines = splitLines(QString(storedKey + u'=' + value), loneCr);

    qsizetype at = 0;
    if (existing >= 0) {
        lines.removeAt(existing);
        at = existing;
    } else if (span.header >= 0) {
        // After the section's last non-empty line, so a blank line that
        // separates it from the next section stays where it is.
        at = span.end;
        // Example: header at 3, "a=1" at 4, blank at 5, next header at 6; end is 6 and at steps
        // back to 5.
        while (at > span.header + 1 && trimBlanks(lines[at - 1]).isEmpty())
            --at;
    } else {
        lines.append(u'[' + section.toString() + u']');
        at = lines.size();
    }
    for (const QString& line : newLines)
        lines.insert(at++, line);
}

void ProfileFile::commit() {
    QByteArray bytes;
    for (const QString& line : std::as_const(lines))
        bytes += cp1250::encode(line) + "\r\n";

    // A folder that cannot be created or any value returned by saveAtomically both count as a
    // refused write.
    const bool folderReady = QDir().mkpath(QFileInfo(filePath).absolutePath());
    if (!folderReady || saveAtomically(filePath, bytes).has_value())
        throw UserError(QStringLiteral("Unable to write to ") + filePath);
}

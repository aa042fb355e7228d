/*
 * Checks the UTF-8 station source and converts it into radiostations.txt bytes. After CR stripping
 * and a header check, each row must have four tab-separated columns. Its address, name and info
 * pass checkedField and are written as three CR LF lines in Windows-1250; the fourth column is
 * required but neither checked nor written. Any problem throws std::runtime_error with a "line N:
 * " prefix.
 */
#include "StationTable.h"

#include "text/Cp1250.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace {

const QStringList expectedHeader = {QStringLiteral("url"), QStringLiteral("name"),
                                    QStringLiteral("info"), QStringLiteral("sources")};

[[noreturn]] void fail(qsizetype lineNumber, const QString& problem) {
    throw std::runtime_error(
        QStringLiteral("line %1: %2").arg(lineNumber).arg(problem).toStdString());
}

// The program reads one field per line and hands the address to the audio
// engine untrimmed, so a field must be one clean line of storable text.
QString checkedField(qsizetype lineNumber, const QString& label, const QString& value) {
    // This test runs on the trimmed value first, so a field of only blanks is reported as empty
    // rather than as blanks around it.
    if (value.trimmed().isEmpty())
        fail(lineNumber, QStringLiteral("empty %1").arg(label));
    if (value != value.trimmed())
        fail(lineNumber, QStringLiteral("blanks around the %1: \"%2\"").arg(label, value));
    // Other_Control includes characters such as an embedded CR, which would break the field across
    // two lines of the written file.
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control)
            fail(lineNumber, QStringLiteral("control character in the %1").arg(label));
    }
    if (!cp1250::canEncode(value))
        fail(lineNumber, QStringLiteral("%1 outside Windows-1250: %2").arg(label, value));
    return value;
}

} // namespace

QByteArray BuildStationFile(const QByteArray& sourceUtf8) {
    QStringList lines = QString::fromUtf8(sourceUtf8).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Every line loses its CR before the header comparison and the field split, so CR LF sources
    // behave like LF ones.
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.first().split(u'\t') != expectedHeader)
        fail(1, QStringLiteral("header is not \"url<TAB>name<TAB>info<TAB>sources\""));
    if (lines.size() == 1)
        fail(1, QStringLiteral("no stations"));

    QByteArray stationFile;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype lineNumber = i + 1;
        const QStringList fields = lines[i].split(u'\t');
        if (fields.size() != expectedHeader.size())
            fail(lineNumber, QStringLiteral("%1 columns instead of %2")
                                 .arg(fields.size())
                                 .arg(expectedHeader.size()));
        const QString url = checkedField(lineNumber, QStringLiteral("address"), fields[0]);
        if (!url.startsWith(QStringLiteral("http://")) &&
            !url.startsWith(QStringLiteral("https://")))
            fail(lineNumber, QStringLiteral("not an http(s) address: ") + url);
        const QString name = checkedField(lineNumber, QStringLiteral("name"), fields[1]);
        const QString info = checkedField(lineNumber, QStringLiteral("info"), fields[2]);
        for (const QString& field : {url, name, info})
            stationFile += cp1250::encode(field + QStringLiteral("\r\n"));
    }
    return stationFile;
}

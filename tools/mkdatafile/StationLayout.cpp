// radiostations.txt: three lines per station (address, name, info) in the
// source table's order. The sources column records where a station was found
// and is not written.

#include "DataFileLayout.h"

namespace {

// The program reads one field per line and hands the address to the audio
// engine untrimmed, so a field must be one clean line of storable text.
QString checkedField(const SourceRow& row, const QString& label, const QString& value) {
    if (value.trimmed().isEmpty())
        FailAt(row.lineNumber, QStringLiteral("empty %1").arg(label));
    if (value != value.trimmed())
        FailAt(row.lineNumber, QStringLiteral("blanks around the %1: \"%2\"").arg(label, value));
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control)
            FailAt(row.lineNumber, QStringLiteral("control character in the %1").arg(label));
    }
    RequireWindows1250(row, label, value);
    return value;
}

QStringList stationLines(const QList<SourceRow>& rows) {
    if (rows.isEmpty())
        FailAt(1, QStringLiteral("no stations below the header"));

    QStringList lines;
    for (const SourceRow& row : rows) {
        const QString url = checkedField(row, QStringLiteral("address"), row.fields[0]);
        if (!url.startsWith(QStringLiteral("http://")) &&
            !url.startsWith(QStringLiteral("https://")))
            FailAt(row.lineNumber, QStringLiteral("not an http(s) address: ") + url);
        lines.append(url);
        lines.append(checkedField(row, QStringLiteral("name"), row.fields[1]));
        lines.append(checkedField(row, QStringLiteral("info"), row.fields[2]));
    }
    return lines;
}

} // namespace

DataFileLayout StationLayout() {
    return {QStringLiteral("radiostations.txt"),
            {{QStringLiteral("url"), QStringLiteral("name"), QStringLiteral("info"),
              QStringLiteral("sources")},
             true},
            stationLines};
}

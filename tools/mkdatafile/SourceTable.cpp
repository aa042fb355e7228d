/*
 * Reads a tab-separated UTF-8 source into numbered rows and raises every problem as
 * std::runtime_error, with FailAt adding a "line N: " prefix. Layouts call ReadSourceTable first,
 * then check their fields with RequireWindows1250 and the Fail helpers.
 */
#include "SourceTable.h"

#include "text/Cp1250.h"

#include <stdexcept>

namespace {

// Strips one trailing CR, so a CR LF file gives the same fields as an LF one.
QString withoutCr(const QString& line) {
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

QString columnCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 column") : QStringLiteral("%1 columns").arg(count);
}

} // namespace

void Fail(const QString& problem) {
    throw std::runtime_error(problem.toStdString());
}

void FailAt(qsizetype lineNumber, const QString& problem) {
    Fail(QStringLiteral("line %1: %2").arg(lineNumber).arg(problem));
}

QList<SourceRow> ReadSourceTable(const QByteArray& sourceUtf8, const SourceShape& shape) {
    QStringList lines = QString::fromUtf8(sourceUtf8).split(u'\n');
    // Only the single empty entry left by a final line end is dropped; an empty line inside the
    // table stays and fails the column count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    const QString rowShape = u'"' + shape.columns.join(QStringLiteral("<TAB>")) + u'"';
    qsizetype firstRow = 0;
    if (shape.hasHeader) {
        if (lines.isEmpty() || withoutCr(lines.first()).split(u'\t') != shape.columns)
            FailAt(1, QStringLiteral("header is not ") + rowShape);
        firstRow = 1;
    }

    QList<SourceRow> rows;
    for (qsizetype i = firstRow; i < lines.size(); ++i) {
        const qsizetype lineNumber = i + 1;
        const QString line = withoutCr(lines[i]);
        QStringList fields = line.split(u'\t');
        if (fields.size() != shape.columns.size())
            FailAt(lineNumber, QStringLiteral("%1 instead of %2 in %3: %4")
                                   .arg(columnCount(fields.size()))
                                   .arg(shape.columns.size())
                                   .arg(rowShape, line));
        rows.append({lineNumber, std::move(fields)});
    }
    return rows;
}

void RequireWindows1250(const SourceRow& row, const QString& label, const QString& value) {
    if (!cp1250::canEncode(value))
        FailAt(row.lineNumber, QStringLiteral("%1 outside Windows-1250: %2").arg(label, value));
}

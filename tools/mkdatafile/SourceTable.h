#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One data row of a source table, with its line number in the file so that
// every complaint can point at the line to fix.
struct SourceRow {
    qsizetype lineNumber = 0;
    QStringList fields;
};

// The columns of a source table. A table with a header starts with a line of
// exactly these names; for one without, the names only describe a row in
// error messages.
struct SourceShape {
    QStringList columns;
    bool hasHeader = false;
};

// Splits a UTF-8 source table (tab-separated columns, LF or CR LF line ends,
// the last one optional) into its data rows, after checking the header line.
// Throws std::runtime_error, naming the line, for a wrong header or a row with
// another number of columns.
QList<SourceRow> ReadSourceTable(const QByteArray& sourceUtf8, const SourceShape& shape);

// Problems with the source table as a whole, and with one of its lines.
[[noreturn]] void Fail(const QString& problem);
[[noreturn]] void FailAt(qsizetype lineNumber, const QString& problem);

// The data files are stored in Windows-1250; a character outside it would be
// written as '?' and read back changed.
void RequireWindows1250(const SourceRow& row, const QString& label, const QString& value);

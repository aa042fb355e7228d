#pragma once

#include "SourceTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How one of the program's generated data files is made from its UTF-8 source
// table. Reading the table and writing Windows-1250 with CR LF line ends are
// shared; a layout adds only its checks and the lines each row becomes.
struct DataFileLayout {
    // The file the layout writes, as the program names it; selects the layout
    // on mkdatafile's command line.
    QString fileName;
    SourceShape source;
    // The file's lines, without line ends. Throws std::runtime_error, naming
    // the line, for a row the program would not read back as written.
    QStringList (*lines)(const QList<SourceRow>& rows) = nullptr;
};

DataFileLayout NameDayLayout(); // jmeniny.txt
DataFileLayout StationLayout(); // radiostations.txt

QList<DataFileLayout> DataFileLayouts();
std::optional<DataFileLayout> FindDataFileLayout(const QString& fileName);

// The data file's bytes. Throws std::runtime_error when the source is not a
// table of the layout's shape or fails its checks.
QByteArray BuildDataFile(const DataFileLayout& layout, const QByteArray& sourceUtf8);

/*
 * Picks a layout by its exact file name and builds that layout's file: the source table is split
 * into rows, the layout turns the rows into lines, and each line gets CR LF and is encoded as
 * Windows-1250.
 */
#include "DataFileLayout.h"

#include "text/Cp1250.h"

QList<DataFileLayout> DataFileLayouts() {
    return {NameDayLayout(), StationLayout()};
}

std::optional<DataFileLayout> FindDataFileLayout(const QString& fileName) {
    for (const DataFileLayout& layout : DataFileLayouts()) {
        if (layout.fileName == fileName)
            return layout;
    }
    return std::nullopt;
}

QByteArray BuildDataFile(const DataFileLayout& layout, const QByteArray& sourceUtf8) {
    QByteArray file;
    for (const QString& line : layout.lines(ReadSourceTable(sourceUtf8, layout.source)))
        file += cp1250::encode(line + QStringLiteral("\r\n"));
    return file;
}

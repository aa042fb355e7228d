/*
 * Turns a TableSize into header bytes and back. Each size is written as five zero-padded digits,
 * and parsing reads the two fields at fixed offsets, accepting whatever decimal text toUInt takes.
 */
#include "store/TableHeader.h"

namespace {

constexpr char Magic[] = "TMWDA";
constexpr qsizetype MagicLength = 5;
constexpr qsizetype SizeFieldLength = 5;

QByteArray encodeSizeField(quint32 value) {
    // 12 becomes "00012", so a 12 × 9 table starts "TMWDA0001200009", then the separator.
    return QByteArray::number(value).rightJustified(SizeFieldLength, '0');
}

std::optional<quint32> parseSizeField(const QByteArray& field) {
    bool isNumber = false;
    const quint32 value = field.toUInt(&isNumber, 10);
    if (!isNumber) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QByteArray encodeTableHeader(TableSize size) {
    return QByteArray(Magic) + encodeSizeField(size.columns) + encodeSizeField(size.lines) +
           CellSeparator;
}

std::optional<TableSize> parseTableHeader(const QByteArray& header) {
    if (header.size() < TableHeaderLength || !header.startsWith(Magic)) {
        return std::nullopt;
    }
    // The columns sit at offset 5 and the lines at offset 10, both five bytes long.
    const auto columns = parseSizeField(header.mid(MagicLength, SizeFieldLength));
    const auto lines = parseSizeField(header.mid(MagicLength + SizeFieldLength, SizeFieldLength));
    if (!columns || !lines) {
        return std::nullopt;
    }
    return TableSize{*columns, *lines};
}

#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// The 16 bytes that open every table file: "TMWDA", the column count and the
// line count as five zero-padded decimal digits each, and the byte 0x1E.
// The header is never keyed.
inline constexpr qsizetype TableHeaderLength = 16;
inline constexpr char CellSeparator = '\x1E';

struct TableSize {
    quint32 columns = 0;
    quint32 lines = 0;
};

QByteArray encodeTableHeader(TableSize size);

// The sizes a header announces, or nothing when the header is too short, has
// another magic or a size field that is not a number. Byte 15 is not looked
// at: files whose byte 15 differs have always loaded.
std::optional<TableSize> parseTableHeader(const QByteArray& header);

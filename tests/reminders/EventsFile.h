#pragma once

#include <QByteArray>
#include <QByteArrayList>

// events.arr as bytes, for tests that write it or compare it: the table file's
// header, lines of cells each followed by the separator 0x1E, and the line of
// a slot at its reset values.
namespace eventsfile {

inline const QByteArray separator("\x1E");

inline QByteArray header(const char* columns = "00012", const char* lines = "00009") {
    return QByteArray("TMWDA") + columns + lines + separator;
}

inline QByteArray line(const QByteArrayList& cells) {
    QByteArray bytes;
    for (const QByteArray& cell : cells)
        bytes += cell + separator;
    return bytes;
}

inline const QByteArray resetLine =
    line({"", "0", "01.01.2010", "00:00", "0", "", "0", "", "", "", "0", "0"});

// The whole 12 × 9 table: line 0 (unused, twelve empty cells), then the given
// slot lines, then reset slots up to eight.
inline QByteArray table(const QByteArrayList& slots) {
    QByteArray bytes = header() + QByteArray(12, '\x1E');
    for (const QByteArray& slot : slots)
        bytes += slot;
    for (qsizetype n = slots.size(); n < 8; ++n)
        bytes += resetLine;
    return bytes;
}

} // namespace eventsfile

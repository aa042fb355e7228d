#include "text/BoundedLines.h"

#include "text/Cp1250.h"

#include <QIODevice>
#include <algorithm>

QByteArray readAtMost(QIODevice& device, qint64 limit) {
    // read(limit) would set aside the whole limit for every small file; the
    // chunks follow what the device says it holds instead.
    constexpr qint64 smallestChunk = 4096;
    QByteArray bytes;
    while (bytes.size() < limit) {
        const qint64 chunk =
            std::min(limit - bytes.size(), std::max(device.bytesAvailable(), smallestChunk));
        const QByteArray more = device.read(chunk);
        if (more.isEmpty())
            break;
        bytes += more;
    }
    return bytes;
}

BoundedLines readBoundedLines(QIODevice& device, LoneCr loneCr, TextBounds bounds) {
    // One byte more than the bound tells whether the file goes on.
    QByteArray bytes = readAtMost(device, bounds.bytes + 1);
    BoundedLines result;
    if (bytes.size() > bounds.bytes) {
        result.cut = true;
        bytes.truncate(bounds.bytes);
        // Up to the last complete line; a lone CR may end lines too, but
        // dropping such a line with the cut one loses nothing that counts.
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    result.lines = splitLines(cp1250::decode(bytes), loneCr);
    if (result.lines.size() > bounds.lines) {
        result.cut = true;
        result.lines.resize(bounds.lines);
    }
    return result;
}

QString cutFileNotice(const QString& fileName, TextBounds bounds) {
    return QStringLiteral("Soubor \"%1\" je příliš velký. Program z něj čte nejvýše %2 řádků "
                          "a %3 KiB, načten byl jen jeho začátek.")
        .arg(fileName)
        .arg(bounds.lines)
        .arg(bounds.bytes / 1024);
}

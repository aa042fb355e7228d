#pragma once

#include "text/Lines.h"

#include <QString>
#include <QStringList>

class QIODevice;

// How much of a text file the program reads. Its own files are small (a long
// holiday list has a few hundred lines, the name-day table 366), so these are
// far beyond any real one, yet low enough that a huge file dropped in their
// place is neither a freeze nor a memory hog.
struct TextBounds {
    qint64 bytes = 1024 * 1024;
    qsizetype lines = 10'000;
};

struct BoundedLines {
    QStringList lines;
    // Whether the file went on past a bound: `lines` then holds its beginning,
    // whole lines only.
    bool cut = false;
};

// Up to `limit` bytes from `device`, fewer at its end.
QByteArray readAtMost(QIODevice& device, qint64 limit);

// The lines of the Windows-1250 text in `device` (open for reading), without
// their line ends (see splitLines), up to the bounds. A line the byte bound
// cuts through is left out whole.
BoundedLines readBoundedLines(QIODevice& device, LoneCr loneCr, TextBounds bounds = {});

// What the user is told when `fileName` was read only up to the bounds.
QString cutFileNotice(const QString& fileName, TextBounds bounds = {});

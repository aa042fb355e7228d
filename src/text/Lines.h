#pragma once

#include <QStringList>
#include <QStringView>

// What a CR that is not followed by an LF means. The program's files are
// written with CR LF; this decides how those edited elsewhere read.
enum class LoneCr {
    // A line end of its own, like CR LF and LF (the profile file, svatky.txt).
    EndsLine,
    // Part of its line (radiostations.txt, whose stream addresses are taken
    // exactly as they stand), except at the very end of the text, where it
    // closes the last line.
    IsText,
};

// The lines of a text without their line ends. CR LF and LF end a line, a
// lone CR as `loneCr` says. A line end at the end of the text closes the last
// line rather than opening an empty one; empty lines elsewhere are kept, and
// an empty text has no lines.
QStringList splitLines(QStringView text, LoneCr loneCr);

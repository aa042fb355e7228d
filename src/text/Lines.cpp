/*
 * Splits text into lines in one pass: lineEndAt() measures any line end at each position, the text
 * since the previous end becomes a line, and the scan jumps past that end.
 */
#include "text/Lines.h"

namespace {

// The length of the line end that starts at `i`, or 0 when none does.
qsizetype lineEndAt(QStringView text, qsizetype i, LoneCr loneCr) {
    if (text[i] == u'\n')
        return 1;
    if (text[i] != u'\r')
        return 0;
    const qsizetype next = i + 1;
    if (next < text.size() && text[next] == u'\n')
        return 2;
    // Under IsText a CR with text after it stays inside its line, but a CR that is the last
    // character still closes the last line.
    return loneCr == LoneCr::EndsLine || next == text.size() ? 1 : 0;
}

} // namespace

QStringList splitLines(QStringView text, LoneCr loneCr) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype endLength = lineEndAt(text, i, loneCr);
        if (endLength == 0)
            continue;
        lines.append(text.mid(start, i - start).toString());
        i += endLength - 1;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

/*
 * Holds the station's own name, bit rate and title, each passed through OneLineStationText with
 * its own length limit, and builds the selector tooltip from them. Reports that arrive while the
 * radio is off are dropped, and switching off or connecting clears all three.
 */
#include "radio/NowPlaying.h"

namespace {

constexpr int longestName = 128;
constexpr int longestBitrate = 32;

} // namespace

QString OneLineStationText(const QString& text, int longest) {
    QString line;
    // At most longest + 1 characters are ever kept: the one beyond the limit shows that the text
    // must be cut.
    line.reserve(std::min(text.size(), qsizetype{longest} + 1));
    bool blankPending = false;
    for (const QChar c : text) {
        // Line and paragraph separators and the other controls break a label's line.
        const bool blank = c.isSpace() || c.category() == QChar::Other_Control ||
                           c.category() == QChar::Other_Format;
        if (blank) {
            // A blank is only noted once a character has been kept, and the space is written
            // before the next character, so leading and trailing blanks vanish and a run becomes
            // one space.
            blankPending = !line.isEmpty();
            continue;
        }
        if (blankPending)
            line += u' ';
        blankPending = false;
        line += c;
        if (line.size() > longest)
            break;
    }
    if (line.size() > longest) {
        // Example with longest 5: "abcdefg" stops at "abcdef", is cut to "abcd" and gains "…",
        // five characters again.
        line.truncate(longest - 1);
        // Not in the middle of a surrogate pair.
        if (!line.isEmpty() && line.back().isHighSurrogate())
            line.chop(1);
        line += u'…';
    }
    return line;
}

void NowPlaying::setRadioOn(bool on_) {
    on = on_;
    if (!on)
        connecting();
}

void NowPlaying::connecting() {
    serverName.clear();
    bitrate.clear();
    currentTitle.clear();
}

void NowPlaying::stationNameSent(const QString& name) {
    if (on)
        serverName = OneLineStationText(name, longestName);
}

void NowPlaying::bitrateSent(const QString& text) {
    if (!on)
        return;
    static const QString prefix = QStringLiteral("bitrate: ");
    const QString value = OneLineStationText(
        text.startsWith(prefix) ? text.mid(prefix.size()) : text, longestBitrate);
    bool isNumber = false;
    // "bitrate: 128" becomes "128 kb/s"; a value that is not a positive number is shown as sent.
    const int kilobits = value.toInt(&isNumber);
    if (isNumber && kilobits > 0)
        bitrate = QStringLiteral("%1 kb/s").arg(kilobits);
    else
        bitrate = value;
}

void NowPlaying::titleSent(const QString& title) {
    if (on)
        currentTitle = OneLineStationText(title, longestTitle);
}

QString NowPlaying::stationName(const QString& listedName) const {
    return on && !serverName.isEmpty() ? serverName : listedName;
}

QString NowPlaying::selectorToolTip(const QString& listedName) const {
    if (!on)
        return listedName;
    QString tip = stationName(listedName);
    if (!bitrate.isEmpty())
        tip += QStringLiteral("\nDatový tok: ") + bitrate;
    if (!currentTitle.isEmpty())
        tip += QStringLiteral("\nHraje: ") + currentTitle;
    return tip;
}

#pragma once

#include <QString>

// What the station being played says about itself while the radio is on: the
// name its server gives, its bit rate and the title now playing. The station
// selector's tooltip and the today line show it. Everything a station sends is
// outside input: control characters become blanks and overlong texts are cut,
// so that a label or tooltip never grows without bound or breaks its line.
class NowPlaying {
public:
    // Switching off forgets what the station said and ignores what it still
    // sends until the radio is on again.
    void setRadioOn(bool on);
    bool radioOn() const { return on; }

    // A connection to a (new) station begins: what the last one said no
    // longer holds.
    void connecting();
    // The station's reports, as the engine decoded them. An empty name or
    // title counts as none.
    void stationNameSent(const QString& name);
    // `text` as reported: "bitrate: " followed by the server's value.
    void bitrateSent(const QString& text);
    void titleSent(const QString& title);

    // The title now playing; empty when none is known or the radio is off.
    const QString& title() const { return currentTitle; }

    // The station's name: the server's, else `listedName` from the list;
    // the listed name alone while the radio is off.
    QString stationName(const QString& listedName) const;

    // The selector's tooltip: the station's name (the server's, else
    // `listedName` from the station list), then its bit rate and title where
    // known. With the radio off, the listed name alone.
    QString selectorToolTip(const QString& listedName) const;

    // The longest title kept; longer ones end in "…".
    static constexpr int longestTitle = 256;

private:
    bool on = false;
    QString serverName;
    QString bitrate;
    QString currentTitle;
};

// A station's text made fit for one line: control characters as blanks, runs
// of blanks as one, no blanks at the ends, at most `longest` characters (the
// last one "…" when cut).
QString OneLineStationText(const QString& text, int longest);

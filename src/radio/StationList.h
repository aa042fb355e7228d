#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The station list radiostations.txt: Windows-1250 text, lines ending in CR LF
// or a lone LF, three lines per station (stream address, display name, info
// text) and nothing else. Stations are numbered from 1 in file order.

// The number of stations the file holds, (lines + 1) / 3: a last station that
// lacks only its info line still counts, a lone address line after the last
// full station does not. Throws UserError "File not found" or "File access
// denied" when the file cannot be read.
int CountStations(const QString& filePath);

// The three parallel arrays of the station list. Entry 0 of each is empty so
// that entry n belongs to station n.
class StationList {
public:
    // Reads the file afresh, keeping at most `capacity` stations (what
    // CountStations gave) so a lone address line at the end adds nothing. A line
    // missing from the last station reads as empty text. Throws UserError like
    // CountStations and then leaves the list as it was. An oversized file is
    // read up to the bounds of TextBounds (see WasCut()).
    void LoadStations(const QString& filePath, int capacity);

    // CountStations, then LoadStations with that capacity: how the list is
    // loaded at start-up and after a restore.
    void Load(const QString& filePath);

    // Addresses exactly as read, untrimmed: the engine gets them as they stand.
    const QStringList& StationUrls() const { return urls; }
    const QStringList& StationNames() const { return names; }
    const QStringList& StationInfos() const { return infos; }
    int StationCount() const { return static_cast<int>(urls.size()) - 1; }
    // Whether the last load read only the beginning of an oversized file.
    bool WasCut() const { return cut; }

    // Whether station n is in the list. Presets, reminders and tray items keep
    // station numbers across a reload, so a number may name no station.
    bool Contains(int station) const { return station >= 1 && station <= StationCount(); }

    // The selectors' items: item i - 1 is the name of station i.
    QStringList SelectorItems() const { return names.mid(1); }

private:
    QStringList urls{QString()};
    QStringList names{QString()};
    QStringList infos{QString()};
    bool cut = false;
};

// The play button's caption and that of its tray twin.
struct PlayCaptions {
    QString button;
    QString trayItem;

    friend bool operator==(const PlayCaptions&, const PlayCaptions&) = default;
};
PlayCaptions PlayCaptionsFor(bool radioOn);

// The radio panel's station controls without their widgets: the current
// station, whether the radio is on, and what the selector, "<<", ">>", the play
// button and its tray twin do with them. A station number that names no
// station is never played and never shown. What the panel is to show and the
// engine to play is told by signals, emitted in the order the steps happen.
class StationSelection : public QObject {
    Q_OBJECT
public:
    explicit StationSelection(QObject* parent = nullptr);

    // Loads the list (see StationList::Load), makes station 1 current and fills
    // both selectors. Leaves RadioOn as it is: a station playing during a
    // restore keeps playing. Throws UserError when the file cannot be read,
    // changing nothing. An oversized file is read up to its bounds, and the
    // user is told so.
    void LoadStationList(const QString& filePath);

    const StationList& stations() const { return list; }
    int CurrentStation() const { return current; }
    bool RadioOn() const { return radioOn; }

    // Makes station n current and selects it in the panel's selector; starts it
    // when the radio is on. Used by presets, tray items and reminders. Returns
    // false, changing nothing, when n names no station.
    bool SelectStation(int n);

    // The reminder action "Spustit rádio": switches the radio on and plays
    // station n. Returns false, changing nothing, when n names no station.
    bool StartStation(int n);

    // The user picked item `item` in sComboBoxRadio (connect to its activated
    // signal, which programmatic selection does not raise). Starts the station
    // when the radio is on and clears the tray presets' check marks.
    void PickInSelector(int item);

    // "<<" and ">>": one station back or forward, without wrapping round and
    // without touching the tray check marks.
    void StepBack();
    void StepForward();

    // The play button and the tray item Spustitrdio1: switches the radio off,
    // or on with the current station. With no current station to play (an
    // empty list) switching on does nothing.
    void TogglePlay();

Q_SIGNALS:
    // The connection worker is to play the station at this address.
    void streamRequested(const QString& url);
    // The radio is switched off: the engine stops every channel and is ready
    // to start again; the stream itself is kept.
    void radioStopped();
    // The panel's selector sComboBoxRadio is to show item i, without running
    // its change handler.
    void currentItemChanged(int item);
    // Both selectors (sComboBoxRadio, sComboBoxEventRadio) are to hold these
    // names, item 0 selected in both.
    void listLoaded(const QStringList& names);
    void playCaptionsChanged(const PlayCaptions& captions);
    // The radio is now on or off (also sent when it was so already).
    void radioSwitched(bool on);
    // The user picked a station in the selector: the eight tray preset items
    // lose their check marks.
    void pickedInSelector();

private:
    void moveTo(int station);

    StationList list;
    int current = 1;
    bool radioOn = false;
};

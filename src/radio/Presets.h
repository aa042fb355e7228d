#pragma once

#include <QString>
#include <array>

class StationSelection;

// A preset button's stored values: the station number (0: nothing stored) and
// the station's name, shown as the button's tooltip.
struct PresetButton {
    int Tag = 0;
    QString Hint;

    friend bool operator==(const PresetButton&, const PresetButton&) = default;
};

// A tray preset item, the twin of the button with the same number.
struct TrayPresetItem {
    QString caption;
    int Tag = 0;
    bool checked = false;

    friend bool operator==(const TrayPresetItem&, const TrayPresetItem&) = default;
};

// The eight station presets of the radio panel and their tray twins N11 … N81,
// as plain values; the window owns the buttons and items and shows these.
// Presets are numbered 1 … 8 like the buttons' captions.
class Presets {
public:
    static constexpr int count = 8;

    // The tooltip of a preset that was never stored.
    static const QString defaultHint;

    // As the window starts: button k holds station k under the default hint,
    // tray item k reads "k", holds no station and has no check mark.
    Presets();

    // Preset k's button, for the window and for the placement file.
    const PresetButton& button(int k) const;
    // Puts back a button's values read from the placement file.
    void restoreButton(int k, PresetButton values);

    const TrayPresetItem& trayItem(int k) const;

    // The right mouse button on preset k: stores the current station and its
    // name, whether or not the radio plays, and updates the tray. Returns false,
    // storing nothing, when the current station names no station (empty list).
    bool Store(int k, const StationSelection& radio);

    // A left click on preset button k: selects its station (which starts it
    // when the radio is on) and moves the tray check mark to item k. A preset
    // whose station is 0 or no longer in the list does nothing; returns whether
    // a station was selected.
    bool Recall(int k, StationSelection& radio);

    // A click on tray item k: the same as the button, using the item's own
    // station number.
    bool RecallFromTray(int k, StationSelection& radio);

    // Tray item k takes button k's hint as its caption and button k's station.
    void CopyPresetsToTray();
    void UncheckTrayPresets();
    // Puts the check mark on tray item k; any k outside 1 … 8 does nothing.
    void CheckTrayPreset(int k);

private:
    bool selectAndCheck(int station, int k, StationSelection& radio);

    std::array<PresetButton, count> buttons;
    std::array<TrayPresetItem, count> trayItems;
};

/*
 * Keeps the eight preset buttons and their tray items as values, each addressed by its number 1 …
 * 8 through slot, which throws for any other number. Storing copies every button into the tray;
 * recalling selects the station and moves the single tray check mark.
 */
#include "radio/Presets.h"

#include "radio/StationList.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

namespace {

std::size_t slot(int k) {
    if (k < 1 || k > Presets::count)
        throw std::out_of_range("preset number outside 1 … 8");
    return static_cast<std::size_t>(k - 1);
}

} // namespace

const QString Presets::defaultHint =
    QStringLiteral("Pravým tlačítkem uložíte\r\nprávě hrající stanici");

Presets::Presets() {
    for (int k = 1; k <= count; ++k) {
        // Button k starts with station k, while tray item k starts empty until CopyPresetsToTray
        // runs.
        buttons[slot(k)] = {k, defaultHint};
        trayItems[slot(k)] = {QString::number(k), 0, false};
    }
}

const PresetButton& Presets::button(int k) const {
    return buttons[slot(k)];
}

void Presets::restoreButton(int k, PresetButton values) {
    buttons[slot(k)] = std::move(values);
}

const TrayPresetItem& Presets::trayItem(int k) const {
    return trayItems[slot(k)];
}

bool Presets::Store(int k, const StationSelection& radio) {
    const int station = radio.CurrentStation();
    // With an empty list the current station stays 1, which Contains rejects, so nothing is
    // stored.
    if (!radio.stations().Contains(station))
        return false;
    // Names are indexed by station number, entry 0 being empty.
    buttons[slot(k)] = {station, radio.stations().StationNames()[station]};
    CopyPresetsToTray();
    return true;
}

bool Presets::Recall(int k, StationSelection& radio) {
    return selectAndCheck(buttons[slot(k)].Tag, k, radio);
}

bool Presets::RecallFromTray(int k, StationSelection& radio) {
    return selectAndCheck(trayItems[slot(k)].Tag, k, radio);
}

bool Presets::selectAndCheck(int station, int k, StationSelection& radio) {
    // Tag 0 is an empty preset; SelectStation refuses numbers beyond the list.
    if (station == 0 || !radio.SelectStation(station))
        return false;
    UncheckTrayPresets();
    CheckTrayPreset(k);
    return true;
}

void Presets::CopyPresetsToTray() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        trayItems[i].caption = buttons[i].Hint;
        trayItems[i].Tag = buttons[i].Tag;
    }
}

void Presets::UncheckTrayPresets() {
    for (TrayPresetItem& item : trayItems)
        item.checked = false;
}

void Presets::CheckTrayPreset(int k) {
    // Checked before slot so that a number outside 1 … 8 is ignored instead of throwing.
    if (k >= 1 && k <= count)
        trayItems[slot(k)].checked = true;
}

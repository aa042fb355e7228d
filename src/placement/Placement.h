#pragma once

#include "profile/ProfileFile.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The window's placement and 21 control properties, kept between runs in the
// placement file, section "TForm1", with the same keys and value forms as the
// Windows version of the program so an existing file keeps working.

// A rectangle as Windows stores it: right = left + width, bottom = top + height.
struct PlacementRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PlacementRect&, const PlacementRect&) = default;
};

// What the windowing system tells about the window's placement.
struct WindowPlacementData {
    int flags = 0;
    int showCmd = 1; // 0 hidden, 1 normal, 2 minimised
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    PlacementRect normal;
    friend bool operator==(const WindowPlacementData&, const WindowPlacementData&) = default;
};

// Control properties by key ("sButton1_Tag"), values as the controls hold them:
// numbers as decimal text, check boxes as "True" or "False".
using PlacementProperties = std::vector<std::pair<QString, QString>>;

// The keys of the presets' stored properties. The settings panel's are its
// controls' object names with "_Text" or "_Checked".
namespace property_keys {
QString presetTag(int k);  // "sButton1_Tag" … "sButton8_Tag"
QString presetHint(int k); // "sButton1_Hint" … "sButton8_Hint"
} // namespace property_keys

// The 21 stored property keys in the order a first write adds them: the eight
// preset Tags, the eight preset Hints, the signal sound path, the border, tray,
// start-up and stay-on-top check boxes.
const QStringList& placementPropertyKeys();

// Everything SavePlacement writes.
struct PlacementSnapshot {
    WindowPlacementData window;
    bool applicationMinimized = false; // the show state is then written as 2
    int pixelsPerInch = 96;
    QSize screen;
    bool beingDestroyed = false;
    PlacementProperties properties; // in placementPropertyKeys() order
};

// The window as it is now; RestorePlacement falls back on it.
struct PresentWindow {
    WindowPlacementData placement;
    QRect geometry; // left, top, width and height of the window now
    bool visible = false;
    int pixelsPerInch = 96;
    QSize screen;
    PlacementProperties properties; // the controls' present values
};

// What RestorePlacement found. The caller applies it to the window and the
// controls (tagFromText and checkedFromText interpret the property texts).
struct RestoredPlacement {
    std::optional<WindowPlacementData> window; // set only when the position is to be applied
    PlacementProperties properties;            // empty when nothing is to be restored
};

class Placement {
public:
    explicit Placement(ProfileFile& file) : profile(file) {}

    // Writes the placement and the properties and commits the file. Does
    // nothing before the first RestorePlacement of the run, so a start that
    // failed early cannot overwrite the stored values with design defaults.
    // Throws UserError "Unable to write to <path>" when the file is refused.
    void SavePlacement(const PlacementSnapshot& snapshot);

    // Reads the file again and tells what to restore.
    RestoredPlacement RestorePlacement(const PresentWindow& present);

    // Whether SavePlacement has written since the last RestorePlacement.
    bool written() const { return writtenSinceRestore; }

private:
    ProfileFile& profile;
    bool restoredOnce = false;
    bool writtenSinceRestore = false;
};

// A stored Tag: the number, or 0 when the text is not a number.
int tagFromText(const QString& text);

// A stored check box state: "True" or "False" in any letter case; any other
// text leaves the box as it is.
std::optional<bool> checkedFromText(const QString& text);
// A check box state as it is stored: "True" or "False".
QString textFromChecked(bool checked);

// "Velotamix.INI" in the user's configuration folder ($XDG_CONFIG_HOME, by
// default ~/.config), looked up anew at every call.
QString placementFilePath();

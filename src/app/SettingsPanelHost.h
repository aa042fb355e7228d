#pragma once

#include <QPixmap>
#include <QString>

// What the settings panel needs of the window. The calls are plain calls: one
// that throws ends the panel's operation at that step.
class SettingsPanelHost {
public:
    virtual ~SettingsPanelHost() = default;

    // Writes the placement file; throws when it cannot be written.
    virtual void SavePlacement() = 0;
    // Hides the top bar and shows the settings panel.
    virtual void showSettingsPanel() = 0;
    // Shows the main panel and the top bar again.
    virtual void showMainPanelAndTopBar() = 0;
    virtual void applyStayOnTop(bool onTop) = 0;
    // Switches the skin's extended window border.
    virtual void setExtendedBorders(bool on) = 0;
    // A picture of the window's skin image folder. Throws UserError when the
    // file is missing or unreadable.
    virtual QPixmap skinPicture(const QString& file) const = 0;
    // "Najít": the sound file the user picks, starting where `current` lies,
    // or an empty text when the user cancels.
    virtual QString chooseSignalSound(const QString& current) = 0;
};

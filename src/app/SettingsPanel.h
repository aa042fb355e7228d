#pragma once

#include "app/Autostart.h"
#include "app/OnTopSetting.h"
#include "app/SettingsPanelHost.h"
#include "core/DataFolders.h"

#include <QObject>
#include <QString>

#include <exception>

class ClickablePicture;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings panel: the beep sound, the window options (border, start with
// the session, the notification area on exit, stay-on-top), "Update", "Ok"
// and "Zrušit", and the help picture, which lies on the main panel. It keeps
// the stay-on-top option in settings.ini and the autostart entry; the
// placement file keeps the rest, reading the controls by their object names.
//
// The handlers keep the window design's names and may throw UserError; every
// button reaches its handler through the error guard, which shows the error.
// What the panel needs of the window goes through SettingsPanelHost.
class SettingsPanel : public QObject {
    Q_OBJECT
public:
    // Places the controls on sPanelSettings (which owns this object) and the
    // help picture on sPanel_1. The shipped signal sound and help page are
    // found in `folders`, and the autostart entry starts its program. The
    // host must outlive the panel.
    SettingsPanel(QFrame* sPanelSettings, QFrame* sPanel_1, const DataFolders& folders,
                  SettingsPanelHost& host);

    // Steps of the window's creation and show sequences.
    void setSettingsFileName(const QString& path) { onTop.setFileName(path); }
    // Reads the stay-on-top option from settings.ini and applies it. Throws
    // UserError when the file holds no yes/no value.
    void loadOnTopSetting();
    // A beep file that is gone gives way to the data folder's sound.wav.
    void useShippedBeepIfMissing();

    // "Při ukončení minimalizovat (Tray)": the exit button hides the window
    // into the notification area instead of closing it.
    bool minimisesOnExit() const;

    // The signal sound file, as the beep field names it now.
    QString signalSoundPath() const;

    // Checks or unchecks a box whose click action runs on the change; an
    // error of that action is thrown to the caller instead of being shown.
    void setCheckedByProgram(QCheckBox* box, bool checked);

    // Keeps the help picture above what was placed on the main panel after it.
    void raiseHelpPicture();

    // "Zálohovat" and "Obnovit", whose work is the backup panel's.
    QPushButton* backupButton() const { return sBitBtnZalohovat; }
    QPushButton* restoreButton() const { return sBitBtnObnovit; }

    // Handlers, named as the window's design names them.
    // The top bar's "Nastavení": opens the panel and remembers what it shows.
    void sBitBtn5Click();
    void sBitBtnSettingsLoadClick();
    void sCheckBoxSettingsBorderClick();
    void sCheckBoxWinStartClick();
    void sBitBtnSettingsOkClick();
    void sBitBtnSettingsCancelClick();
    void sBitBtnSetttingsUpdateClick();
    void ImageHelpMouseDown();
    void ImageHelpMouseUp();
    void ImageHelpClick();

private:
    // What the panel showed when it was opened, so "Zrušit" can put it back.
    struct Snapshot {
        QString beep;
        bool border = false;
        bool winStart = false;
        bool tray = false;
        bool onTop = false;
    };

    // A check box's click action runs whenever its state changes. The user's
    // clicks go through the error guard like every other handler; a change
    // made by the program hands any error back to the code that made it.
    void runClickAction(void (SettingsPanel::*action)());
    void storeOnTopSetting();

    QString shippedFolder;
    SettingsPanelHost& host;
    Autostart autostart;
    OnTopSetting onTop;
    Snapshot snapshot;
    bool changingByProgram = false;
    std::exception_ptr clickActionError;

    // Owned by their Qt parents: the frames, and the window for the dialog.
    QLabel* sLabelSettingsBeep = nullptr;
    QLineEdit* sEditSettingsBeep = nullptr;
    QPushButton* sBitBtnSettingsLoad = nullptr;
    QCheckBox* sCheckBoxSettingsBorder = nullptr;
    QCheckBox* sCheckBoxOnTop = nullptr; // never shown; kept in the placement file
    QCheckBox* sCheckBoxWinStart = nullptr;
    QCheckBox* sCheckBoxTray = nullptr;
    QLabel* sLabelZalohovaniDat = nullptr;
    QPushButton* sBitBtnZalohovat = nullptr;
    QPushButton* sBitBtnObnovit = nullptr;
    QPushButton* sBitBtnSetttingsUpdate = nullptr;
    QPushButton* sBitBtnSettingsOk = nullptr;
    QPushButton* sBitBtnSettingsCancel = nullptr;
    ClickablePicture* ImageHelp = nullptr;
};

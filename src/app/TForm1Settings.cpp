// The window's side of the settings panel and the window options.
#include "app/BackupDialogs.h"
#include "app/BackupPanel.h"
#include "app/TForm1.h"
#include "art/PictureFile.h"
#include "calendar/ui/HolidaysPanel.h"
#include "radio/ui/RadioPanel.h"
#include "reminders/ui/RemindersPanel.h"

#include <QFrame>
#include <QWindow>

void TForm1::buildSettingsPanel() {
    settings = new SettingsPanel(sPanelSettings, sPanel_1, folders, *this);
    backupDialogs = std::make_unique<BackupDialogs>(this);
    backupPanel = new BackupPanel(settings->backupButton(), settings->restoreButton(), folders.user,
                                  clock, *this, sPanelSettings);
}

void TForm1::sBitBtn5Click() {
    settings->sBitBtn5Click();
}

void TForm1::showSettingsPanel() {
    sPanelTop->hide();
    ShowPanel(PanelSwitcher::kSettings);
}

void TForm1::showMainPanelAndTopBar() {
    ShowPanel(PanelSwitcher::kMain);
    sPanelTop->show();
}

void TForm1::setExtendedBorders(bool on) {
    sSkinManager1.setExtendedBorders(on);
}

QPixmap TForm1::skinPicture(const QString& file) const {
    return loadPictureFile(SkinImageFolder + file);
}

void TForm1::applyStayOnTop(bool onTop) {
    if (staysOnTop() == onTop)
        return;
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    // QWidget::setWindowFlags would destroy and recreate the native window;
    // the window keeps its identity for the whole run, so only the window
    // system is told.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle())
        handle->setFlags(flags);
}

QString TForm1::chooseBackupArchive(const QString& proposedName) {
    return backupDialogs->chooseArchiveToWrite(proposedName);
}

QString TForm1::chooseArchiveToRestore() {
    return backupDialogs->chooseArchiveToRead();
}

void TForm1::setEventsAutoSave(bool on) {
    reminders->setEventsAutoSave(on);
}

void TForm1::reloadRestoredFiles() {
    // As at start-up. The radio is not touched: a station that plays keeps
    // playing while the selectors show the first station of the list. The
    // restored settings.ini takes effect at the next start.
    radioPanel->loadStationList();
    holidays->loadHolidays();
    reminders->LoadEvents();
    UpdateTodayLine();
    CheckEvents();
}

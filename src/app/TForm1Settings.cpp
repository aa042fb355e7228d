// The window's side of the settings panel and the window options.
#include "app/TForm1.h"
#include "art/PictureFile.h"

#include <QFrame>
#include <QWindow>

void TForm1::buildSettingsPanel() {
    settings = new SettingsPanel(sPanelSettings, sPanel_1, DataFolder, *this);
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

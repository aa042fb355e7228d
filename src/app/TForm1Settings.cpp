// The settings panel, the window options and the help picture.
#include "app/ProductSite.h"
#include "app/TForm1.h"
#include "art/Glyphs.h"
#include "clockface/PictureFile.h"
#include "core/ErrorHandling.h"
#include "core/ui/ClickablePicture.h"
#include "store/YesNo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

void TForm1::buildSettingsPanel() {
    settings = std::make_unique<SettingsPanel>(sPanelSettings);
    const SettingsPanel& s = *settings;
    connect(s.sBitBtnSettingsLoad, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnSettingsLoadClick(); }));
    connect(s.sBitBtnSettingsOk, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnSettingsOkClick(); }));
    connect(s.sBitBtnSettingsCancel, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnSettingsCancelClick(); }));
    connect(s.sBitBtnSetttingsUpdate, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnSetttingsUpdateClick(); }));
    // The click actions follow the box's state, whoever changes it.
    connect(s.sCheckBoxSettingsBorder, &QCheckBox::toggled, this,
            [this] { runClickAction(&TForm1::sCheckBoxSettingsBorderClick); });
    connect(s.sCheckBoxWinStart, &QCheckBox::toggled, this,
            [this] { runClickAction(&TForm1::sCheckBoxWinStartClick); });

    OpenDialogEvent = new QFileDialog(this);
    OpenDialogEvent->setObjectName(QStringLiteral("OpenDialogEvent"));
    OpenDialogEvent->setFileMode(QFileDialog::ExistingFile);

    DnArrayEvents.setColumns(12);
    DnArrayEvents.setLines(9);
    DnArrayINI.setColumns(2);
    DnArrayINI.setLines(2);
}

void TForm1::buildHelpPicture() {
    ImageHelp = new ClickablePicture(sPanel_1);
    ImageHelp->setObjectName(QStringLiteral("ImageHelp"));
    ImageHelp->setGeometry(312, 8, 21, 21);
    ImageHelp->setPixmap(glyphs::helpButton(false));
    ImageHelp->setToolTip(QStringLiteral("Info/Nápověda"));
    ImageHelp->setCursor(Qt::PointingHandCursor);
    connect(ImageHelp, &ClickablePicture::mouseDown, this,
            errors::guard([this] { ImageHelpMouseDown(); }));
    connect(ImageHelp, &ClickablePicture::mouseUp, this,
            errors::guard([this] { ImageHelpMouseUp(); }));
    connect(ImageHelp, &ClickablePicture::clicked, this,
            errors::guard([this] { ImageHelpClick(); }));
}

void TForm1::runClickAction(void (TForm1::*action)()) {
    try {
        (this->*action)();
    } catch (const std::exception& e) {
        if (changingByProgram)
            clickActionError = std::current_exception();
        else
            errors::show(errors::textOf(e));
    }
}

void TForm1::setCheckedByProgram(QCheckBox* box, bool checked) {
    changingByProgram = true;
    clickActionError = nullptr;
    box->setChecked(checked);
    changingByProgram = false;
    if (clickActionError)
        std::rethrow_exception(std::exchange(clickActionError, nullptr));
}

void TForm1::sBitBtn5Click() {
    sPanelTop->hide();
    ShowPanel(PanelSwitcher::kSettings);
    const SettingsPanel& s = *settings;
    settingsSnapshot =
        SettingsSnapshot{s.sEditSettingsBeep->text(), s.sCheckBoxSettingsBorder->isChecked(),
                         s.sCheckBoxWinStart->isChecked(), s.sCheckBoxTray->isChecked(),
                         s.sCheckBoxOnTop->isChecked()};
}

void TForm1::sBitBtnSettingsLoadClick() {
    OpenDialogEvent->setNameFilter(QStringLiteral("wav;mp3 (*.wav *.mp3)"));
    const QFileInfo current(settings->sEditSettingsBeep->text());
    if (current.dir().exists())
        OpenDialogEvent->setDirectory(current.dir());
    if (OpenDialogEvent->exec() != QDialog::Accepted || OpenDialogEvent->selectedFiles().isEmpty())
        return;
    settings->sEditSettingsBeep->setText(
        QFileInfo(OpenDialogEvent->selectedFiles().first()).absoluteFilePath());
}

void TForm1::sCheckBoxSettingsBorderClick() {
    sSkinManager1.setExtendedBorders(!settings->sCheckBoxSettingsBorder->isChecked());
}

void TForm1::sCheckBoxWinStartClick() {
    if (settings->sCheckBoxWinStart->isChecked())
        autostart.AddToWindowsStart();
    else
        autostart.RemoveFromWindowsStart();
}

void TForm1::sBitBtnSettingsOkClick() {
    // A placement file that cannot be written leaves the panel open.
    SavePlacement();
    ShowPanel(PanelSwitcher::kMain);
    sPanelTop->show();
    applyStayOnTop(settings->sCheckBoxOnTop->isChecked());
    storeOnTopSetting();
}

void TForm1::sBitBtnSettingsCancelClick() {
    const SettingsSnapshot& old = settingsSnapshot;
    settings->sEditSettingsBeep->setText(old.beep);
    setCheckedByProgram(settings->sCheckBoxSettingsBorder, old.border);
    setCheckedByProgram(settings->sCheckBoxWinStart, old.winStart);
    setCheckedByProgram(settings->sCheckBoxTray, old.tray);
    setCheckedByProgram(settings->sCheckBoxOnTop, old.onTop);
    storeOnTopSetting();
    ShowPanel(PanelSwitcher::kMain);
    sPanelTop->show();
}

void TForm1::storeOnTopSetting() {
    DnArrayINI.SetCell(1, 1, yesNoText(settings->sCheckBoxOnTop->isChecked()));
    DnArrayINI.Save();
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

void TForm1::sBitBtnSetttingsUpdateClick() {
    QDesktopServices::openUrl(product::updatePage());
}

void TForm1::ImageHelpMouseDown() {
    const QPixmap pressed = loadPictureFile(SkinImageFolder + QStringLiteral("button-help-l.bmp"));
    ImageHelp->setPixmap(pressed);
    ImageHelp->resize(pressed.size());
}

void TForm1::ImageHelpMouseUp() {
    const QPixmap released = loadPictureFile(SkinImageFolder + QStringLiteral("button-help.bmp"));
    ImageHelp->setPixmap(released);
    ImageHelp->resize(released.size());
}

void TForm1::ImageHelpClick() {
    // The help page shipped with the program works offline and links to the
    // product's online help.
    const QString local = DataFolder + QStringLiteral("help/index.html");
    QDesktopServices::openUrl(QFileInfo::exists(local) ? QUrl::fromLocalFile(local)
                                                       : product::helpPage());
}

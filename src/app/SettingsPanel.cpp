/*
 * Builds the settings panel's controls at fixed positions, wires their signals to handlers, and
 * runs the open, Ok and Zrušit cycle. Opening through sBitBtn5Click records a Snapshot. The border
 * and autostart boxes act on each toggle, and Zrušit undoes them by setting the boxes back through
 * setCheckedByProgram, which reruns their actions. changingByProgram and clickActionError are
 * shared by setCheckedByProgram and runClickAction, so an action's error goes back to the caller.
 */
#include "app/SettingsPanel.h"

#include "app/ProductSite.h"
#include "art/Glyphs.h"
#include "core/ErrorHandling.h"
#include "core/ui/ClickablePicture.h"
#include "core/ui/DesignControl.h"
#include "text/StorableText.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns the widget with its own type, so callers keep the concrete pointer.
template <class W> W* place(W* widget, const char* name, QPoint at) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(at);
    return widget;
}

// Labels get no explicit size; adjustSize fits each one to its caption.
QLabel* label(QFrame* panel, const char* name, const QString& caption, QPoint at) {
    auto* l = place(new QLabel(caption, panel), name, at);
    l->adjustSize();
    return l;
}

} // namespace

SettingsPanel::SettingsPanel(QFrame* sPanelSettings, QFrame* sPanel_1, const DataFolders& folders,
                             SettingsPanelHost& host_)
    : QObject(sPanelSettings), shippedFolder(folders.shipped), host(host_),
      autostart(folders.program) {
    QFrame* const panel = sPanelSettings;
    sLabelSettingsBeep =
        label(panel, "sLabelSettingsBeep", QStringLiteral("Zvuk pro signalizaci"), {12, 24});
    sEditSettingsBeep = place(new QLineEdit(panel), "sEditSettingsBeep", {8, 44});
    sEditSettingsBeep->resize(321, 21);
    sBitBtnSettingsLoad =
        addButton(panel, "sBitBtnSettingsLoad", {264, 16, 65, 25}, QStringLiteral("Najít"));
    sCheckBoxSettingsBorder = addCheckBox(panel, "sCheckBoxSettingsBorder", {8, 72},
                                          QStringLiteral("Vypnout zvýrazněný okraj"));
    sCheckBoxOnTop =
        addCheckBox(panel, "sCheckBoxOnTop", {172, 72}, QStringLiteral("Zůstat na vrcholu"));
    // Its checked state still drives applyStayOnTop and settings.ini.
    sCheckBoxOnTop->hide();
    sCheckBoxWinStart =
        addCheckBox(panel, "sCheckBoxWinStart", {8, 96}, QStringLiteral("Spustit při startu"));
    sCheckBoxTray = addCheckBox(panel, "sCheckBoxTray", {124, 96},
                                QStringLiteral("Při ukončení minimalizovat (Tray)"));
    sLabelZalohovaniDat = label(panel, "sLabelZalohovaniDat",
                                QStringLiteral("Zálohování uživatelských dat"), {12, 130});
    sBitBtnZalohovat =
        addButton(panel, "sBitBtnZalohovat", {164, 124, 61, 25}, QStringLiteral("Zálohovat"));
    sBitBtnObnovit =
        addButton(panel, "sBitBtnObnovit", {228, 124, 61, 25}, QStringLiteral("Obnovit"));
    sBitBtnSetttingsUpdate =
        addButton(panel, "sBitBtnSetttingsUpdate", {8, 160, 61, 25}, QStringLiteral("Update"));
    sBitBtnSettingsOk =
        addButton(panel, "sBitBtnSettingsOk", {112, 160, 61, 25}, QStringLiteral("Ok"));
    sBitBtnSettingsCancel =
        addButton(panel, "sBitBtnSettingsCancel", {176, 160, 61, 25}, QStringLiteral("Zrušit"));

    // Turns a handler member pointer into a callable that runs it through errors::guard, so each
    // connection below is built the same way.
    const auto guarded = [this](void (SettingsPanel::*handler)()) {
        return errors::guard([this, handler] { (this->*handler)(); });
    };
    connect(sBitBtnSettingsLoad, &QPushButton::clicked, this,
            guarded(&SettingsPanel::sBitBtnSettingsLoadClick));
    connect(sBitBtnSettingsOk, &QPushButton::clicked, this,
            guarded(&SettingsPanel::sBitBtnSettingsOkClick));
    connect(sBitBtnSettingsCancel, &QPushButton::clicked, this,
            guarded(&SettingsPanel::sBitBtnSettingsCancelClick));
    connect(sBitBtnSetttingsUpdate, &QPushButton::clicked, this,
            guarded(&SettingsPanel::sBitBtnSetttingsUpdateClick));
    // The click actions follow the box's state, whoever changes it.
    connect(sCheckBoxSettingsBorder, &QCheckBox::toggled, this,
            [this] { runClickAction(&SettingsPanel::sCheckBoxSettingsBorderClick); });
    // Only these two boxes have click actions; the tray and stay-on-top boxes are read when
    // needed.
    connect(sCheckBoxWinStart, &QCheckBox::toggled, this,
            [this] { runClickAction(&SettingsPanel::sCheckBoxWinStartClick); });

    // The help picture belongs to sPanel_1, not to the settings frame, so hiding that frame does
    // not hide it.
    ImageHelp = new ClickablePicture(sPanel_1);
    ImageHelp->setObjectName(QStringLiteral("ImageHelp"));
    ImageHelp->setGeometry(312, 8, 21, 21);
    ImageHelp->setPixmap(glyphs::helpButton(false));
    ImageHelp->setToolTip(QStringLiteral("Info/Nápověda"));
    ImageHelp->setCursor(Qt::PointingHandCursor);
    // Down and up swap the pressed and released skin pictures; clicked opens the help.
    connect(ImageHelp, &ClickablePicture::mouseDown, this,
            guarded(&SettingsPanel::ImageHelpMouseDown));
    connect(ImageHelp, &ClickablePicture::mouseUp, this, guarded(&SettingsPanel::ImageHelpMouseUp));
    connect(ImageHelp, &ClickablePicture::clicked, this, guarded(&SettingsPanel::ImageHelpClick));
}

void SettingsPanel::loadOnTopSetting() {
    // An empty or missing setting leaves the stacking as it is; a UserError from load goes to the
    // caller.
    if (const std::optional<bool> value = onTop.load())
        host.applyStayOnTop(*value);
}

void SettingsPanel::useShippedBeepIfMissing() {
    // An empty field counts as missing too. shippedFolder is used as a prefix, so the result names
    // sound.wav inside it only when the folder path ends in a separator.
    if (!QFileInfo::exists(sEditSettingsBeep->text()))
        sEditSettingsBeep->setText(shippedFolder + QStringLiteral("sound.wav"));
}

bool SettingsPanel::minimisesOnExit() const {
    return sCheckBoxTray->isChecked();
}

QString SettingsPanel::signalSoundPath() const {
    return sEditSettingsBeep->text();
}

void SettingsPanel::raiseHelpPicture() {
    ImageHelp->raise();
}

void SettingsPanel::runClickAction(void (SettingsPanel::*action)()) {
    if (!changingByProgram) {
        // The user's click: whatever the action throws is shown as every
        // handler's error is, and the program goes on.
        errors::guarded([this, action] { (this->*action)(); });
        return;
    }
    // Nothing may escape through the box's signal; the code that changed
    // the box gets the error back once the change is done.
    try {
        (this->*action)();
    } catch (...) {
        // Only the error is kept here; setCheckedByProgram rethrows it once the box's change is
        // complete.
        clickActionError = std::current_exception();
    }
}

// setChecked emits toggled only when the state changes, so setting a box to the state it already
// has runs no action. The flag is cleared before the rethrow, so a failing action does not leave
// later user clicks treated as the program's.
void SettingsPanel::setCheckedByProgram(QCheckBox* box, bool checked) {
    changingByProgram = true;
    clickActionError = nullptr;
    box->setChecked(checked);
    changingByProgram = false;
    if (clickActionError)
        std::rethrow_exception(std::exchange(clickActionError, nullptr));
}

// The snapshot is taken at each opening, so Zrušit goes back to what this opening showed.
void SettingsPanel::sBitBtn5Click() {
    host.showSettingsPanel();
    snapshot = Snapshot{sEditSettingsBeep->text(), sCheckBoxSettingsBorder->isChecked(),
                        sCheckBoxWinStart->isChecked(), sCheckBoxTray->isChecked(),
                        sCheckBoxOnTop->isChecked()};
}

void SettingsPanel::sBitBtnSettingsLoadClick() {
    // An empty answer from the host leaves the field as it was.
    const QString chosen = host.chooseSignalSound(sEditSettingsBeep->text());
    if (!chosen.isEmpty())
        sEditSettingsBeep->setText(chosen);
}

void SettingsPanel::sCheckBoxSettingsBorderClick() {
    // Inverted: a checked box passes false to setExtendedBorders.
    host.setExtendedBorders(!sCheckBoxSettingsBorder->isChecked());
}

void SettingsPanel::sCheckBoxWinStartClick() {
    // Runs on every toggle, including those Zrušit makes, so undoing a change also undoes the
    // autostart entry.
    if (sCheckBoxWinStart->isChecked())
        autostart.AddToWindowsStart();
    else
        autostart.RemoveFromWindowsStart();
}

void SettingsPanel::sBitBtnSettingsOkClick() {
    // The placement file keeps the path in Windows-1250; a path it cannot hold
    // would come back as '?' and give way to sound.wav at the next start. It
    // is refused here, where typed, pasted and chosen paths all pass, before
    // anything is stored; the panel stays open with the path in the box.
    cp1250::requireStorable(sEditSettingsBeep->text(),
                            QStringLiteral("Cesta ke zvuku pro signalizaci"),
                            QStringLiteral("Velotamix.INI"));
    // A placement file that cannot be written leaves the panel open.
    host.SavePlacement();
    host.showMainPanelAndTopBar();
    // Stay-on-top is applied only once the placement file is saved, then written to settings.ini;
    // border and autostart took effect when their boxes toggled.
    host.applyStayOnTop(sCheckBoxOnTop->isChecked());
    storeOnTopSetting();
}

// Restoring the boxes reruns the border and autostart actions only for boxes whose state changes.
// If one throws, the boxes after it keep their state and the panel stays shown. The stay-on-top
// value is written back even when unchanged.
void SettingsPanel::sBitBtnSettingsCancelClick() {
    sEditSettingsBeep->setText(snapshot.beep);
    setCheckedByProgram(sCheckBoxSettingsBorder, snapshot.border);
    setCheckedByProgram(sCheckBoxWinStart, snapshot.winStart);
    setCheckedByProgram(sCheckBoxTray, snapshot.tray);
    setCheckedByProgram(sCheckBoxOnTop, snapshot.onTop);
    storeOnTopSetting();
    host.showMainPanelAndTopBar();
}

void SettingsPanel::storeOnTopSetting() {
    onTop.store(sCheckBoxOnTop->isChecked());
}

void SettingsPanel::sBitBtnSetttingsUpdateClick() {
    QDesktopServices::openUrl(product::updatePage());
}

void SettingsPanel::ImageHelpMouseDown() {
    // The picture is resized to each skin image, as these images need not match the 21 by 21 set
    // in the constructor.
    const QPixmap pressed = host.skinPicture(QStringLiteral("button-help-l.bmp"));
    ImageHelp->setPixmap(pressed);
    ImageHelp->resize(pressed.size());
}

void SettingsPanel::ImageHelpMouseUp() {
    const QPixmap released = host.skinPicture(QStringLiteral("button-help.bmp"));
    ImageHelp->setPixmap(released);
    ImageHelp->resize(released.size());
}

void SettingsPanel::ImageHelpClick() {
    // The help page shipped with the program works offline and links to the
    // product's online help.
    const QString local = shippedFolder + QStringLiteral("help/index.html");
    QDesktopServices::openUrl(QFileInfo::exists(local) ? QUrl::fromLocalFile(local)
                                                       : product::helpPage());
}

// The radio panel: the station selector and its buttons, the presets, the
// volume knob and mute, their tray twins, and the engine's reports.
#include "app/TForm1.h"
#include "art/Glyphs.h"
#include "clockface/PictureFile.h"
#include "core/ErrorHandling.h"
#include "core/MessagePresenter.h"
#include "core/ui/ClickablePicture.h"
#include "radio/Mute.h"
#include "radio/Presets.h"
#include "radio/StationList.h"
#include "radio/ui/Knob.h"
#include "radio/ui/PresetButtonWidget.h"
#include "radioengine/EngineSession.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

namespace {

// Makes one of the step and play buttons on the given panel, under the object name given; with no
// focus policy it never takes keyboard focus, so a click leaves the focus where it was.
QPushButton* radioButton(QWidget* parent, const char* name, const QString& caption, QRect at) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(at);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Builds the radio controls on the main panel, then the station selection, the presets and the
// mute logic. Mute is handed the knob and the mute picture, and showPresetHint reads both presets
// and presetButtons, so all of these must exist before those steps. connectRadio dereferences the
// widgets made here, so it must run after this.
void TForm1::buildRadioPanel() {
    KnobVolume = new ::KnobVolume(sPanel_1);
    KnobVolume->setObjectName(QStringLiteral("KnobVolume"));
    KnobVolume->setGeometry(209, 4, 108, 108);

    ImageMute = new ClickablePicture(sPanel_1);
    ImageMute->setObjectName(QStringLiteral("ImageMute"));
    ImageMute->setGeometry(312, 88, 21, 21);
    ImageMute->setPixmap(glyphs::muteButton(false));
    ImageMute->setToolTip(muteImageHint);
    ImageMute->setCursor(Qt::PointingHandCursor);

    sBitBtnBackw = radioButton(sPanel_1, "sBitBtnBackw", QStringLiteral("<<"), {204, 120, 41, 25});
    sBitBtnPlay = radioButton(sPanel_1, "sBitBtnPlay", QStringLiteral(">"), {244, 120, 45, 25});
    sBitBtnForw = radioButton(sPanel_1, "sBitBtnForw", QStringLiteral(">>"), {288, 120, 41, 25});

    sPanelRadio = new QFrame(sPanel_1);
    sPanelRadio->setObjectName(QStringLiteral("sPanelRadio"));
    sPanelRadio->setGeometry(4, 148, 329, 29);
    for (int k = 1; k <= Presets::count; ++k) {
        auto* button = new PresetButtonWidget(QString::number(k), sPanelRadio);
        button->setObjectName(QStringLiteral("sButton%1").arg(k));
        // Each button is 25 wide but spaced 24 apart, so neighbours share one pixel column: button
        // 1 spans x 0 to 24, button 2 spans x 24 to 48.
        button->setGeometry(24 * (k - 1), 4, 25, 21);
        button->setFocusPolicy(Qt::NoFocus);
        // Presets are numbered from 1 while the array starts at 0, so preset k is kept at k - 1.
        presetButtons[static_cast<size_t>(k - 1)] = button;
    }
    sComboBoxRadio = new QComboBox(sPanelRadio);
    sComboBoxRadio->setObjectName(QStringLiteral("sComboBoxRadio"));
    sComboBoxRadio->setGeometry(200, 4, 125, 22);

    // The reminder editor's station selector; the editor shows it.
    sComboBoxEventRadio = new QComboBox(sPanel_2_Dialog);
    sComboBoxEventRadio->setObjectName(QStringLiteral("sComboBoxEventRadio"));
    sComboBoxEventRadio->setGeometry(8, 96, 133, 22);
    sComboBoxEventRadio->hide();

    // The help picture lies over the knob's corner.
    ImageHelp->raise();
    // Raised after the help picture, so the mute picture lies above it and above the knob.
    ImageMute->raise();

    // The selection holds the station list and the playing state; the window only mirrors its
    // signals into the widgets below and passes stream requests to the audio engine.
    selection = std::make_unique<StationSelection>();
    connect(selection.get(), &StationSelection::streamRequested, this, [this](const QString& url) {
        // A connection still under way keeps going; the new request is
        // dropped with a beep.
        if (audio->StartStream(url) == radio::StreamConnection::StartResult::Busy)
            QApplication::beep();
    });
    connect(selection.get(), &StationSelection::radioStopped, this, [this] { audio->RadioOff(); });
    connect(selection.get(), &StationSelection::currentItemChanged, this, [this](int item) {
        // The blocker keeps any listener of the box from hearing this change as if it had been
        // made in the box.
        const QSignalBlocker quiet(sComboBoxRadio);
        sComboBoxRadio->setCurrentIndex(item);
    });
    connect(selection.get(), &StationSelection::listLoaded, this, [this](const QStringList& names) {
        // Both selectors get the same names in the same order, so one item index means the same
        // station in each.
        for (QComboBox* box : {sComboBoxRadio, sComboBoxEventRadio}) {
            const QSignalBlocker quiet(box);
            box->clear();
            box->addItems(names);
        }
    });
    connect(selection.get(), &StationSelection::playCaptionsChanged, this,
            [this](const PlayCaptions& captions) {
                sBitBtnPlay->setText(captions.button);
                Spustitrdio1->setText(captions.trayItem);
            });
    connect(selection.get(), &StationSelection::pickedInSelector, this, [this] {
        // A station picked in the selector is no longer one of the presets, so no tray preset
        // stays checked.
        presets->UncheckTrayPresets();
        showTrayPresets();
    });
    presets = std::make_unique<Presets>();
    // The hints the buttons start with: without a placement file, or with one
    // that is not read, nothing else gives them.
    for (int k = 1; k <= Presets::count; ++k)
        showPresetHint(k);
    // Mute reaches the knob, the mute picture and the tray caption only through these callbacks,
    // and sets the engine's volume through the last one.
    mute = std::make_unique<Mute>(
        MuteView{
            .knobPosition = [this] { return KnobVolume->position(); },
            .setKnobPosition = [this](int position) { KnobVolume->setPosition(position); },
            .showPicture =
                [this](const QString& file) {
                    ImageMute->setPixmap(loadPictureFile(SkinImageFolder + file));
                    ImageMute->repaint();
                },
            .setTrayCaption = [this](const QString& text) { Ztlumit1->setText(text); },
        },
        [this](double level) { audio->SetVolume(static_cast<float>(level)); });
}

void TForm1::connectRadio() {
    // Each handler is wrapped in errors::guard, the same wrapper main.cpp uses for its own
    // connections.
    connect(sComboBoxRadio, &QComboBox::activated, this,
            errors::guard([this](int item) { sComboBoxRadioChange(item); }));
    connect(sBitBtnBackw, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnBackwClick(); }));
    connect(sBitBtnForw, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnForwClick(); }));
    connect(sBitBtnPlay, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnPlayClick(); }));
    connect(Spustitrdio1, &QAction::triggered, this,
            errors::guard([this] { Spustitrdio1Click(); }));
    for (int k = 1; k <= Presets::count; ++k) {
        PresetButtonWidget* button = presetButtons[static_cast<size_t>(k - 1)];
        connect(button, &PresetButtonWidget::storeRequested, this,
                errors::guard([this, k] { sButton1MouseDown(k); }));
        connect(button, &QPushButton::clicked, this,
                errors::guard([this, k] { sButton1Click(k); }));
        connect(trayPresets[static_cast<size_t>(k - 1)], &QAction::triggered, this,
                errors::guard([this, k] { N11Click(k); }));
    }
    connect(KnobVolume, &::KnobVolume::positionChanged, this,
            errors::guard([this](int position) { KnobVolumeChange(position); }));
    connect(ImageMute, &ClickablePicture::clicked, this,
            errors::guard([this] { ImageMuteClick(); }));
    connect(Ztlumit1, &QAction::triggered, this, errors::guard([this] { Ztlumit1Click(); }));
    // The worker's reports arrive on the window's thread.
    connect(&audio->reporter(), &radio::StreamReporter::streamInfo, this,
            errors::guard([this](int code, qint64 number, const QString& text) {
                StreamInfo(code, number, text);
            }));
    // The popup menu's items are enabled only here, after the handlers above are connected.
    for (QAction* item : PopupMenu1->actions())
        item->setEnabled(true);
}

void TForm1::loadStationList() {
    // The file is read from the data folder; the selection reports the names it read through
    // listLoaded.
    selection->LoadStationList(DataFolder + QStringLiteral("radiostations.txt"));
}

void TForm1::sComboBoxRadioChange(int item) {
    selection->PickInSelector(item);
}
void TForm1::sBitBtnBackwClick() {
    selection->StepBack();
}
void TForm1::sBitBtnForwClick() {
    selection->StepForward();
}
void TForm1::sBitBtnPlayClick() {
    selection->TogglePlay();
}

void TForm1::sButton1MouseDown(int k) {
    // When Store reports nothing stored, the button's hint and the tray menu stay as they were.
    if (presets->Store(k, *selection)) {
        showPresetHint(k);
        showTrayPresets();
    }
}

void TForm1::showPresetHint(int k) {
    presetButtons[static_cast<size_t>(k - 1)]->setToolTip(presets->button(k).Hint);
}

void TForm1::sButton1Click(int k) {
    // Recalling a preset can change which tray item is checked, so the tray menu is rebuilt after
    // it.
    presets->Recall(k, *selection);
    showTrayPresets();
}

void TForm1::N11Click(int k) {
    presets->RecallFromTray(k, *selection);
    showTrayPresets();
}

void TForm1::CopyPresetsToTray() {
    presets->CopyPresetsToTray();
    showTrayPresets();
}

// Rewrites the caption and the check mark of every tray preset item from the presets' current
// state, so it can be called after any change.
void TForm1::showTrayPresets() {
    for (int k = 1; k <= Presets::count; ++k) {
        QAction* item = trayPresets[static_cast<size_t>(k - 1)];
        // Cutting at the first '\r' and then at the first '\n' handles both line endings:
        // "One\r\nTwo" and "One\nTwo" each give "One".
        const TrayPresetItem& preset = presets->trayItem(k);
        // A never-stored preset's hint has two lines; a menu item shows one.
        item->setText(
            preset.caption.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0));
        item->setCheckable(true);
        item->setChecked(preset.checked);
    }
}

// Mute sets the knob and the engine's volume itself, through the callbacks given in
// buildRadioPanel.
void TForm1::ImageMuteClick() {
    mute->ToggleMute();
}

void TForm1::KnobVolumeChange(int position) {
    // The knob's position is turned into the engine's volume level by KnobVolumeLevel.
    audio->SetVolume(KnobVolumeLevel(position));
}

void TForm1::StreamInfo(int code, qint64 number, const QString& /*text*/) {
    // The window acts only on a failed connection; the other reports (name,
    // bitrate, title, buffering) are for the engine's listeners.
    if (code != radio::StreamFailed)
        return;
    // The failure number may give several texts; each is shown as a warning box of its own.
    for (const QString& text : radio::EngineSession::connectionFailureTexts(number))
        messages::present({.text = text, .icon = messages::Icon::Warning});
}

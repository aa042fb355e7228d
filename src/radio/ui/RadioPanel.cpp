/*
 * Builds the radio controls on the main panel, the reminder editor's station selector and their
 * tray twins, then wires them to handlers and to a StationSelection. Control runs one way. A
 * control's signal reaches a handler through errors::guard, and the handler asks selection,
 * presets or mute to act. Selection then answers with signals whose lambdas update the selectors,
 * the captions and the engine. Engine reports land in nowPlaying, and showNowPlaying turns that
 * state into the selector's tooltip and the panel's signals.
 */
#include "radio/ui/RadioPanel.h"

#include "art/Glyphs.h"
#include "core/ErrorHandling.h"
#include "core/MessagePresenter.h"
#include "core/ui/ClickablePicture.h"
#include "radio/KnobScale.h"
#include "radio/ui/Knob.h"
#include "radio/ui/PresetButtonWidget.h"
#include "radioengine/EngineSession.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTextDocument>

#include <limits>
#include <utility>

namespace {

// These buttons take no keyboard focus, so a click leaves focus where it was.
QPushButton* radioButton(QWidget* parent, const char* name, const QString& caption, QRect at) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(at);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAction* trayItem(QObject* parent, const QString& name, const QString& caption) {
    auto* item = new QAction(caption, parent);
    item->setObjectName(name);
    return item;
}

// Maps preset k, counted from 1, to its array slot: k = 1 gives 0, k = 8 gives 7; k must lie in
// 1..Presets::count.
size_t presetIndex(int k) {
    return static_cast<size_t>(k - 1);
}

// The current station's name in the station list; none for an empty list.
QString listedName(const StationSelection& selection) {
    const int station = selection.CurrentStation();
    const StationList& list = selection.stations();
    // Contains is checked before indexing, so an empty list or an out-of-range station gives an
    // empty name rather than an index past the names.
    return list.Contains(station) ? list.StationNames()[station] : QString();
}

} // namespace

RadioPanel::RadioPanel(QFrame* sPanel_1, QFrame* sPanel_2_Dialog, QString dataFolder_,
                       radio::EngineSession& audio_, const RadioPanelHost& host_)
    : QObject(sPanel_1), dataFolder(std::move(dataFolder_)), audio(audio_), host(host_) {
    // Controls and tray items are made before connectControls, which dereferences every pointer
    // they set.
    buildControls(sPanel_1, sPanel_2_Dialog);
    buildTrayItems();
    // The hints the buttons start with: without a placement file, or with one
    // that is not read, nothing else gives them.
    for (int k = 1; k <= Presets::count; ++k)
        showPresetHint(k);
    connectControls();
    connectSelection();
}

void RadioPanel::buildControls(QFrame* sPanel_1, QFrame* sPanel_2_Dialog) {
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
    sBitBtnPlay =
        radioButton(sPanel_1, "sBitBtnPlay", PlayCaptionsFor(false).button, {244, 120, 45, 25});
    sBitBtnForw = radioButton(sPanel_1, "sBitBtnForw", QStringLiteral(">>"), {288, 120, 41, 25});

    sPanelRadio = new QFrame(sPanel_1);
    sPanelRadio->setObjectName(QStringLiteral("sPanelRadio"));
    sPanelRadio->setGeometry(4, 148, 329, 29);
    for (int k = 1; k <= Presets::count; ++k) {
        auto* button = new PresetButtonWidget(QString::number(k), sPanelRadio);
        button->setObjectName(QStringLiteral("sButton%1").arg(k));
        // Buttons 25 wide on a 24 pitch overlap their neighbours by one pixel: button 1 sits at x
        // 0 and button 8 at x 168, clear of the selector at 200.
        button->setGeometry(24 * (k - 1), 4, 25, 21);
        button->setFocusPolicy(Qt::NoFocus);
        presetButtons[presetIndex(k)] = button;
    }
    sComboBoxRadio = new QComboBox(sPanelRadio);
    sComboBoxRadio->setObjectName(QStringLiteral("sComboBoxRadio"));
    sComboBoxRadio->setGeometry(200, 4, 125, 22);

    // The reminder editor's station selector; the editor shows it.
    sComboBoxEventRadio = new QComboBox(sPanel_2_Dialog);
    sComboBoxEventRadio->setObjectName(QStringLiteral("sComboBoxEventRadio"));
    sComboBoxEventRadio->setGeometry(8, 96, 133, 22);
    // It stays hidden until the editor shows it; listLoaded still fills it.
    sComboBoxEventRadio->hide();

    // The mute picture lies over the knob's corner.
    ImageMute->raise();
}

void RadioPanel::buildTrayItems() {
    Spustitrdio1 = trayItem(this, QStringLiteral("Spustitrdio1"), PlayCaptionsFor(false).trayItem);
    Ztlumit1 = trayItem(this, QStringLiteral("Ztlumit1"), MuteTrayCaption(false));
    for (int k = 1; k <= Presets::count; ++k) {
        // N11, N21, … N81.
        trayPresets[presetIndex(k)] =
            trayItem(this, QStringLiteral("N%1").arg(10 * k + 1), QString::number(k));
    }
}

QList<QAction*> RadioPanel::trayRadioItems() const {
    return {Spustitrdio1, Ztlumit1};
}

QList<QAction*> RadioPanel::trayPresetItems() const {
    // Copies the pointers in preset order, slot 0 first.
    return {trayPresets.begin(), trayPresets.end()};
}

void RadioPanel::connectControls() {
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
        PresetButtonWidget* button = presetButtons[presetIndex(k)];
        connect(button, &PresetButtonWidget::storeRequested, this,
                errors::guard([this, k] { sButton1MouseDown(k); }));
        connect(button, &QPushButton::clicked, this,
                errors::guard([this, k] { sButton1Click(k); }));
        connect(trayPresets[presetIndex(k)], &QAction::triggered, this,
                errors::guard([this, k] { N11Click(k); }));
    }
    connect(KnobVolume, &::KnobVolume::positionChanged, this,
            errors::guard([this](int position) { KnobVolumeChange(position); }));
    connect(ImageMute, &ClickablePicture::clicked, this,
            errors::guard([this] { ImageMuteClick(); }));
    connect(Ztlumit1, &QAction::triggered, this, errors::guard([this] { Ztlumit1Click(); }));
    // The worker's reports arrive on the window's thread.
    connect(&audio.reporter(), &radio::StreamReporter::streamInfo, this,
            errors::guard([this](int code, qint64 number, const QString& text) {
                StreamInfo(code, number, text);
            }));
}

void RadioPanel::connectSelection() {
    // None of these steps throws: what the selection tells goes straight to
    // the controls and the engine.
    // A connection still under way gives way to the new station.
    connect(&selection, &StationSelection::streamRequested, this, [this](const QString& url) {
        // What the last station said goes with it.
        nowPlaying.connecting();
        showNowPlaying();
        audio.StartStream(url);
    });
    // The engine is only told to stop here; the on/off display follows from radioSwitched.
    connect(&selection, &StationSelection::radioStopped, this, [this] { audio.RadioOff(); });
    connect(&selection, &StationSelection::radioSwitched, this, [this](bool on) {
        nowPlaying.setRadioOn(on);
        showNowPlaying();
        Q_EMIT radioSwitched(on);
    });
    connect(&selection, &StationSelection::currentItemChanged, this, [this](int item) {
        // The blocker silences the box while its index is set, so this programmatic change raises
        // no signal from it; blocking ends with the scope.
        const QSignalBlocker quiet(sComboBoxRadio);
        sComboBoxRadio->setCurrentIndex(item);
        showNowPlaying();
    });
    connect(&selection, &StationSelection::listLoaded, this, [this](const QStringList& names) {
        // Both selectors get the same names, so an index in the reminder editor's box names the
        // same station that startStationAt starts.
        for (QComboBox* box : {sComboBoxRadio, sComboBoxEventRadio}) {
            const QSignalBlocker quiet(box);
            box->clear();
            box->addItems(names);
        }
        showNowPlaying();
    });
    connect(&selection, &StationSelection::playCaptionsChanged, this,
            [this](const PlayCaptions& captions) {
                sBitBtnPlay->setText(captions.button);
                Spustitrdio1->setText(captions.trayItem);
            });
    connect(&selection, &StationSelection::pickedInSelector, this, [this] {
        presets.UncheckTrayPresets();
        showTrayPresets();
        showNowPlaying();
    });
}

void RadioPanel::loadStationList() {
    // The paths are simply joined, so dataFolder must end with a separator.
    selection.LoadStationList(dataFolder + QStringLiteral("radiostations.txt"));
}

void RadioPanel::setKnobPosition(int position) {
    KnobVolume->setPosition(position);
}

void RadioPanel::focusStationSelector() {
    sComboBoxRadio->setFocus();
}

void RadioPanel::restorePresetButton(int k, const PresetButton& values) {
    presets.restoreButton(k, values);
    showPresetHint(k);
}

void RadioPanel::sComboBoxRadioChange(int item) {
    selection.PickInSelector(item);
}
void RadioPanel::sBitBtnBackwClick() {
    selection.StepBack();
}
void RadioPanel::sBitBtnForwClick() {
    selection.StepForward();
}
void RadioPanel::sBitBtnPlayClick() {
    selection.TogglePlay();
}

void RadioPanel::sButton1MouseDown(int k) {
    // Hint and tray are refreshed only when Store reports success.
    if (presets.Store(k, selection)) {
        showPresetHint(k);
        showTrayPresets();
    }
}

void RadioPanel::showPresetHint(int k) {
    presetButtons[presetIndex(k)]->setToolTip(presets.button(k).Hint);
}

void RadioPanel::sButton1Click(int k) {
    presets.Recall(k, selection);
    showTrayPresets();
}

void RadioPanel::startStationAt(int index) {
    // Selector index 0 becomes 1 for StartStation; the guard keeps index + 1 from overflowing int.
    if (index < std::numeric_limits<int>::max())
        selection.StartStation(index + 1);
}

void RadioPanel::N11Click(int k) {
    presets.RecallFromTray(k, selection);
    showTrayPresets();
}

void RadioPanel::CopyPresetsToTray() {
    presets.CopyPresetsToTray();
    showTrayPresets();
}

void RadioPanel::showTrayPresets() {
    for (int k = 1; k <= Presets::count; ++k) {
        QAction* item = trayPresets[presetIndex(k)];
        const TrayPresetItem& preset = presets.trayItem(k);
        // A never-stored preset's hint has two lines; a menu item shows one.
        item->setText(
            preset.caption.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0));
        item->setCheckable(true);
        item->setChecked(preset.checked);
    }
}

void RadioPanel::ImageMuteClick() {
    // Run as plain steps in this order: a missing picture ends the toggle
    // after the knob has moved, with the state and the tray caption as they
    // were.
    const Mute::Toggle toggle = mute.Begin(KnobVolume->position());
    // The knob's change event sets the level.
    KnobVolume->setPosition(toggle.knobPosition);
    ImageMute->setPixmap(host.skinPicture(MutePictureFile(toggle.muted)));
    ImageMute->repaint();
    Ztlumit1->setText(MuteTrayCaption(toggle.muted));
    // The level is set once more after the picture so the output follows the
    // state just shown.
    audio.SetVolume(toggle.muted ? 0.0f : KnobVolumeLevel(KnobVolume->position()));
    mute.Finish(toggle);
}

void RadioPanel::KnobVolumeChange(int position) {
    audio.SetVolume(KnobVolumeLevel(position));
    // knobMoved follows the level change, so listeners see a position the engine already plays at.
    Q_EMIT knobMoved(position);
}

void RadioPanel::StreamInfo(int code, qint64 number, const QString& text) {
    switch (code) {
    case radio::StreamFailed:
        // One failure may yield several texts, each in its own warning box; the return skips
        // showNowPlaying, since nothing shown has changed.
        for (const QString& box : radio::EngineSession::connectionFailureTexts(number))
            messages::present({.text = box, .icon = messages::Icon::Warning});
        return;
    case radio::StreamConnecting:
        nowPlaying.connecting();
        break;
    case radio::StreamStationName:
        nowPlaying.stationNameSent(text);
        break;
    case radio::StreamBitrate:
        nowPlaying.bitrateSent(text);
        break;
    case radio::StreamTitle:
        nowPlaying.titleSent(text);
        break;
    // Codes not listed are ignored without a refresh.
    default:
        return;
    }
    showNowPlaying();
}

QString RadioPanel::stationToolTip() const {
    return nowPlaying.selectorToolTip(listedName(selection));
}

QString RadioPanel::stationName() const {
    return nowPlaying.stationName(listedName(selection));
}

int RadioPanel::knobPosition() const {
    return KnobVolume->position();
}

void RadioPanel::showNowPlaying() {
    const QString tip = stationToolTip();
    // The station's texts are never taken for markup.
    sComboBoxRadio->setToolTip(tip.isEmpty() ? QString()
                                             : Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap));
    // shownTitle keeps the last title reported, so nowPlayingChanged fires only on a real change,
    // while nowPlayingShown fires on every call.
    if (nowPlaying.title() != shownTitle) {
        shownTitle = nowPlaying.title();
        Q_EMIT nowPlayingChanged(shownTitle);
    }
    Q_EMIT nowPlayingShown();
}

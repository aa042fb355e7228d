#pragma once

#include "radio/Mute.h"
#include "radio/NowPlaying.h"
#include "radio/Presets.h"
#include "radio/StationList.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <array>

class ClickablePicture;
class KnobVolume;
class PresetButtonWidget;
class QAction;
class QComboBox;
class QFrame;
class QPushButton;
namespace radio {
class EngineSession;
} // namespace radio

// What the radio panel needs of the window it sits in.
class RadioPanelHost {
public:
    virtual ~RadioPanelHost() = default;
    // A picture of the window's skin image folder. Throws UserError when the
    // file is missing or unreadable.
    virtual QPixmap skinPicture(const QString& file) const = 0;
};

// The radio controls of the main panel: the volume knob and the mute picture,
// "<<", ">" and ">>", the eight preset buttons and the station selector, the
// reminder editor's station selector, and the tray items that twin them
// (Spustitrdio1, Ztlumit1, N11 … N81). It shows the engine's failed
// connections in message boxes, and what the station plays in the selector's
// tooltip and through nowPlayingChanged().
//
// The handlers keep the window design's names and may throw UserError; every
// control reaches its handler through the error guard, which shows the error.
class RadioPanel : public QObject {
    Q_OBJECT
public:
    // Places the controls on sPanel_1 (which owns this object) and the
    // reminder editor's selector on sPanel_2_Dialog. The station list is
    // radiostations.txt in `dataFolder`, which ends with "/". The window
    // starts and stops `audio`; both references must outlive the panel.
    RadioPanel(QFrame* sPanel_1, QFrame* sPanel_2_Dialog, QString dataFolder,
               radio::EngineSession& audio, const RadioPanelHost& host);

    // The tray items the panel owns, for the window's tray menu: "play" and
    // "mute" (Spustitrdio1, Ztlumit1), and the presets N11 … N81.
    QList<QAction*> trayRadioItems() const;
    QList<QAction*> trayPresetItems() const;

    // Steps of the window's creation and show sequences.
    // Fills both selectors from radiostations.txt; throws UserError when the
    // file cannot be read.
    void loadStationList();
    void setKnobPosition(int position);
    void CopyPresetsToTray();

    // The reminder editor's station selector, which lists the stations as the
    // panel's own selector does.
    QComboBox* eventStationSelector() const { return sComboBoxEventRadio; }
    // The reminder action "Spustit rádio": the radio on with the station at
    // this index of the selectors. An index past the list starts nothing.
    void startStationAt(int index);
    void focusStationSelector();

    // Preset k's stored values, for the placement file; restoring one shows
    // its hint on the button.
    const PresetButton& presetButton(int k) const { return presets.button(k); }
    void restorePresetButton(int k, const PresetButton& values);

    // Handlers, named as the window's design names them.
    void sComboBoxRadioChange(int item);
    void sBitBtnBackwClick();
    void sBitBtnForwClick();
    void sBitBtnPlayClick();
    void Spustitrdio1Click() { sBitBtnPlayClick(); }
    // The right mouse button on preset k stores; the left one recalls.
    void sButton1MouseDown(int k);
    void sButton1Click(int k);
    void N11Click(int k);
    void ImageMuteClick();
    void Ztlumit1Click() { ImageMuteClick(); }
    void KnobVolumeChange(int position);
    // The engine's reports: a failed connection shows boxes; the station's
    // name, bit rate and title go to the selector's tooltip, the title also
    // to nowPlayingChanged().
    void StreamInfo(int code, qint64 number, const QString& text);

    // The selector's tooltip and the title as they stand.
    QString stationToolTip() const;
    const QString& nowPlayingTitle() const { return nowPlaying.title(); }
    // The current station's name: the server's while it plays, else the listed one.
    QString stationName() const;
    int currentStation() const { return selection.CurrentStation(); }
    bool radioOn() const { return selection.RadioOn(); }
    int knobPosition() const;

Q_SIGNALS:
    // The title the radio plays, empty when none is known or the radio is off.
    void nowPlayingChanged(const QString& title);
    // The radio was switched on or off (also sent when it was so already).
    void radioSwitched(bool on);
    // The station, its name, the title or the on/off state may have changed.
    void nowPlayingShown();
    // The knob stands at a new position (the user's, mute's or the program's).
    void knobMoved(int position);

private:
    void buildControls(QFrame* sPanel_1, QFrame* sPanel_2_Dialog);
    void buildTrayItems();
    void connectControls();
    void connectSelection();
    void showTrayPresets();
    // Preset k's stored station name as its button's tooltip.
    void showPresetHint(int k);
    // Shows what nowPlaying holds, telling of a changed title.
    void showNowPlaying();

    QString dataFolder;
    radio::EngineSession& audio;
    const RadioPanelHost& host;

    StationSelection selection;
    Presets presets;
    Mute mute;
    NowPlaying nowPlaying;
    QString shownTitle;

    ::KnobVolume* KnobVolume = nullptr;
    ClickablePicture* ImageMute = nullptr;
    QPushButton* sBitBtnBackw = nullptr;
    QPushButton* sBitBtnPlay = nullptr;
    QPushButton* sBitBtnForw = nullptr;
    QFrame* sPanelRadio = nullptr;
    std::array<PresetButtonWidget*, Presets::count> presetButtons{};
    QComboBox* sComboBoxRadio = nullptr;
    QComboBox* sComboBoxEventRadio = nullptr;
    QAction* Spustitrdio1 = nullptr;
    QAction* Ztlumit1 = nullptr;
    std::array<QAction*, Presets::count> trayPresets{};
};

#pragma once

#include "app/AlignedTicker.h"
#include "app/Autostart.h"
#include "app/MainTick.h"
#include "app/PanelSwitcher.h"
#include "app/SettingsPanel.h"
#include "app/SkinManager.h"
#include "calendar/ui/TodayLineRenewal.h"
#include "core/Clock.h"
#include "core/MessagePresenter.h"
#include "placement/Placement.h"
#include "profile/ProfileFile.h"
#include "store/DnArray.h"

#include <QWidget>

#include <array>
#include <exception>
#include <memory>

class CaptionBar;
class ClickablePicture;
class HolidaysPanel;
class PresetButtonWidget;
class QComboBox;
class QPushButton;
class KnobVolume;
class Mute;
class Presets;
class StationSelection;
namespace radio {
class EngineSession;
} // namespace radio
class ClockFace;
class TimersPanel;
class TodayLineView;
class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

// The program's one window. It owns every control and every subsystem object
// and wires the handlers; the subsystems' logic lives in their own classes.
class TForm1 : public QWidget, public TodayLineRenewal {
    Q_OBJECT
public:
    static constexpr QSize kOuterSize{344, 230};
    static constexpr QSize kPanelSize{337, 205};
    // Where the panels' corner lies inside the skin's frame and caption bar.
    static constexpr QPoint kClientOrigin{4, 22};

    // `dataFolder` ends with "/"; every data file and picture hangs off it.
    TForm1(const Clock& clock, QString dataFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers and operations, named as the window's design names them.
    void Timer1Timer();
    void ShowPanel(int panel);
    int CurrentPanel() const { return panels.CurrentPanel(); }
    void sBitBtn1Click() { ShowPanel(PanelSwitcher::kMain); }
    void sBitBtn2Click() { ShowPanel(PanelSwitcher::kReminders); }
    void sBitBtn3Click() { ShowPanel(PanelSwitcher::kStopky); }
    void sBitBtn4Click() { ShowPanel(PanelSwitcher::kSvatky); }
    void sBitBtn5Click();
    void sBitBtn6Click();
    void CoolTrayIcon1Click();
    void Obnovit1Click() { CoolTrayIcon1Click(); }
    void Ukonit1Click();

    // Settings panel and window options.
    void sBitBtnSettingsLoadClick();
    void sCheckBoxSettingsBorderClick();
    void sCheckBoxWinStartClick();
    void sBitBtnSettingsOkClick();
    void sBitBtnSettingsCancelClick();
    void sBitBtnSetttingsUpdateClick();
    void ImageHelpMouseDown();
    void ImageHelpMouseUp();
    void ImageHelpClick();

    // The placement file.
    void SavePlacement();
    void RestorePlacement();

    // The radio panel and its tray twins.
    void sComboBoxRadioChange(int item);
    void sBitBtnBackwClick();
    void sBitBtnForwClick();
    void sBitBtnPlayClick();
    void Spustitrdio1Click() { sBitBtnPlayClick(); }
    void sButton1MouseDown(int k);
    void sButton1Click(int k);
    void N11Click(int k);
    void ImageMuteClick();
    void Ztlumit1Click() { ImageMuteClick(); }
    void KnobVolumeChange(int position);
    void CopyPresetsToTray();
    void StreamInfo(int code, qint64 number, const QString& text);
    StationSelection& stationSelection() { return *selection; }
    Presets& stationPresets() { return *presets; }
    Mute& muting() { return *mute; }
    radio::EngineSession& audioSession() { return *audio; }
    // True when the audio engine could not start: the program ends once its
    // box over the window is closed.
    bool startFailed() const { return engineStartFailed; }

    // Today's line on the main panel, renewed for today's date.
    void UpdateTodayLine() override;

    // Hides the window into the notification area, or minimises it where the
    // desktop has none, so the window can never be lost.
    void hideIntoTray();
    bool hasNotificationArea() const;

    SettingsPanel& settingsPanel() { return *settings; }
    DnArray& settingsTable() { return DnArrayINI; }
    const QString& dataFolder() const { return DataFolder; }
    bool staysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void buildPanels();
    void buildTopBar();
    void buildMainPanel();
    void buildTray();
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void runShowSequence();
    QFrame* panel(int number) const;
    void updateTrayHint();
    void buildSettingsPanel();
    void buildHelpPicture();
    void buildHolidaysPanel();
    void buildRadioPanel();
    void connectRadio();
    void showTrayPresets();
    // Preset k's stored station name as its button's tooltip.
    void showPresetHint(int k);
    void loadStationList();
    void applyStayOnTop(bool onTop);
    void storeOnTopSetting();
    void SavePlacementOnDestroy();
    PlacementSnapshot placementSnapshot(bool beingDestroyed) const;
    PlacementProperties placementProperties() const;
    void applyPlacementProperty(const QString& key, const QString& value);
    void placeOnScreen(const WindowPlacementData& stored);

    // A check box's click action runs whenever its state changes. The user's
    // clicks show their errors at once; a change made by the program hands
    // the error back to the code that made the change.
    void runClickAction(void (TForm1::*action)());
    void setCheckedByProgram(QCheckBox* box, bool checked);
    bool changingByProgram = false;
    std::exception_ptr clickActionError;

    void showStartupMessages();

    // Messages of the creation sequence wait until the window has first shown.
    messages::Hold startupMessages;
    bool shownOnce = false;
    const Clock& clock;
    QString DataFolder;
    QString SkinImageFolder;
    SkinManager sSkinManager1;

    CaptionBar* caption = nullptr;
    QWidget* clientArea = nullptr;
    QFrame* sPanel_1 = nullptr;
    QFrame* sPanel_2 = nullptr;
    QFrame* sPanel_2_Dialog = nullptr;
    QFrame* sPanel_3 = nullptr;
    QFrame* sPanel_4 = nullptr;
    QFrame* sPanelSettings = nullptr;
    QFrame* sPanelTop = nullptr;
    std::array<QToolButton*, 6> topButtons{};

    ClockFace* face = nullptr;
    TodayLineView* todayLine = nullptr;
    QLabel* sLabelNearestEvent = nullptr;

    ClickablePicture* ImageHelp = nullptr;
    HolidaysPanel* holidays = nullptr;
    TimersPanel* timers = nullptr;

    std::unique_ptr<SettingsPanel> settings;
    SettingsSnapshot settingsSnapshot;
    QFileDialog* OpenDialogEvent = nullptr;
    Autostart autostart;

    // The radio: the engine, the station list, presets and mute.
    std::unique_ptr<radio::EngineSession> audio;
    std::unique_ptr<StationSelection> selection;
    std::unique_ptr<Presets> presets;
    std::unique_ptr<Mute> mute;
    bool engineStartFailed = false;
    QFrame* sPanelRadio = nullptr;
    QComboBox* sComboBoxRadio = nullptr;
    QComboBox* sComboBoxEventRadio = nullptr;
    QPushButton* sBitBtnBackw = nullptr;
    QPushButton* sBitBtnPlay = nullptr;
    QPushButton* sBitBtnForw = nullptr;
    std::array<PresetButtonWidget*, 8> presetButtons{};
    ::KnobVolume* KnobVolume = nullptr;
    ClickablePicture* ImageMute = nullptr;
    QAction* Spustitrdio1 = nullptr;
    QAction* Ztlumit1 = nullptr;
    std::array<QAction*, 8> trayPresets{};

    DnArray DnArrayEvents;
    DnArray DnArrayINI;
    ProfileFile placementFile;
    Placement FormStorage1;

    QSystemTrayIcon* CoolTrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    PanelSwitcher panels;
    MainTick tick;
    AlignedTicker Timer1;
};

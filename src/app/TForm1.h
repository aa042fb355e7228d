#pragma once

#include "app/AlignedTicker.h"
#include "app/BackupPanelHost.h"
#include "app/MainTick.h"
#include "app/PanelSwitcher.h"
#include "app/SettingsPanel.h"
#include "app/SkinManager.h"
#include "calendar/ui/TodayLineRenewal.h"
#include "core/Clock.h"
#include "core/DataFolders.h"
#include "core/MessagePresenter.h"
#include "core/MonotonicClock.h"
#include "placement/Placement.h"
#include "profile/ProfileFile.h"
#include "radio/ui/RadioPanel.h"
#include "reminders/ui/RemindersPanelHost.h"
#include "timers/ui/TimersPanelHost.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class BackupDialogs;
class BackupPanel;
class CaptionBar;
class ClickablePicture;
class EventFileDialog;
class NearestReminderView;
class ReminderActions;
class RemindersPanel;
class SignalSound;
class HolidaysPanel;
class IdleInhibitor;
class MediaPlayerService;
namespace radio {
class EngineSession;
} // namespace radio
class ClockFace;
class TimersPanel;
class TodayLineView;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

// The program's one window. It owns every control and every subsystem object
// and wires the handlers; the subsystems' logic lives in their own classes.
class TForm1 : public QWidget,
               public TodayLineRenewal,
               private SettingsPanelHost,
               private BackupPanelHost,
               private RadioPanelHost,
               private RemindersPanelHost,
               private TimersPanelHost {
    Q_OBJECT
public:
    static constexpr QSize kOuterSize{344, 230};
    static constexpr QSize kPanelSize{337, 205};
    // Where the panels' corner lies inside the skin's frame and caption bar.
    static constexpr QPoint kClientOrigin{4, 22};

    // The user's files and the shipped ones are found in `folders`; a
    // `dataFolder` (ending with "/") holds both, with the executable.
    // Times of day come from `clock`, durations (the stopwatch's and the
    // countdown's) from `monotonic`, by default the system's boot-time clock.
    TForm1(const Clock& clock, QString dataFolder, QWidget* parent = nullptr);
    TForm1(const Clock& clock, DataFolders folders, QWidget* parent = nullptr);
    TForm1(const Clock& clock, const MonotonicClock& monotonic, QString dataFolder,
           QWidget* parent = nullptr);
    TForm1(const Clock& clock, const MonotonicClock& monotonic, DataFolders folders,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers and operations, named as the window's design names them.
    void Timer1Timer();
    void ShowPanel(int panel);
    int CurrentPanel() const { return panels.CurrentPanel(); }
    void sBitBtn1Click() { ShowPanel(PanelSwitcher::kMain); }
    void sBitBtn2Click() { ShowPanel(PanelSwitcher::kReminders); }
    void sBitBtn3Click();
    void sBitBtn4Click() { ShowPanel(PanelSwitcher::kSvatky); }
    void sBitBtn5Click();
    void sBitBtn6Click();
    void CoolTrayIcon1Click();
    void Obnovit1Click() { CoolTrayIcon1Click(); }
    void Ukonit1Click();

    // Ends the program as leaving it does, for requests from outside the
    // window (a termination signal, the end of the session): the window
    // closes, which writes the placement file, the event loop ends and the
    // destroy step stops the engine and puts the desktop's volume back.
    // Does nothing once the window has closed.
    void endProgram();
    // The same ending where no event loop and no display are left (the X
    // connection was lost): writes the placement file and stops the engine.
    // Nothing can be shown any more, so failures go to the standard error.
    void endWithoutDisplay() noexcept;

    // The placement file.
    void SavePlacement() override;
    void RestorePlacement();

    // True when the audio engine could not start: the program ends once its
    // box over the window is closed.
    bool startFailed() const { return engineStartFailed; }

    // Today's line on the main panel, renewed for today's date.
    void UpdateTodayLine() override;

    // Fires the reminders due in the current minute.
    void CheckEvents();
    // Names the next reminder on the main panel and in the tray's hint.
    void UpdateNearestEvent();

    // Hides the window into the notification area, or minimises it where the
    // desktop has none, so the window can never be lost.
    void hideIntoTray();
    bool hasNotificationArea() const;

    const DataFolders& dataFolders() const { return folders; }
    bool staysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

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
    void showSettingsPanel() override;
    void showMainPanelAndTopBar() override;
    void setExtendedBorders(bool on) override;
    QPixmap skinPicture(const QString& file) const override;
    void buildHolidaysPanel();
    void buildRadioPanel();
    void buildRemindersPanel();
    void hideTopBar() override;
    void showTopBar() override;
    QString chooseEventFile(int action) override;
    QString chooseSignalSound(const QString& current) override;
    void applyStayOnTop(bool onTop) override;
    QString chooseBackupArchive(const QString& proposedName) override;
    QString chooseArchiveToRestore() override;
    void setEventsAutoSave(bool on) override;
    void reloadRestoredFiles() override;
    void showTimersPanel() override { ShowPanel(PanelSwitcher::kStopky); }
    void playSignalSound(int count) override;
    void countdownEnded() override;
    void SavePlacementOnDestroy();
    PlacementSnapshot placementSnapshot(bool beingDestroyed) const;
    PlacementProperties placementProperties() const;
    void applyPlacementProperty(const QString& key, const QString& value);
    void placeOnScreen(const WindowPlacementData& stored);
    // Where the window's frame stands, asked of the window system when it can
    // tell (see FramePosition.h), else as last seen there, else Qt's idea.
    QPoint realPosition() const;

    void showStartupMessages();

    // Messages of the creation sequence wait until the window has first shown.
    messages::Hold startupMessages;
    bool shownOnce = false;
    bool closed = false;
    // The frame's position as the window system last told it, for a save
    // when it can no longer be asked.
    std::optional<QPoint> lastFramePosition;
    const Clock& clock;
    const MonotonicClock& monotonic;
    DataFolders folders;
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
    NearestReminderView* nearestReminder = nullptr;

    HolidaysPanel* holidays = nullptr;
    TimersPanel* timers = nullptr;

    SettingsPanel* settings = nullptr;
    BackupPanel* backupPanel = nullptr;
    std::unique_ptr<BackupDialogs> backupDialogs;

    // The radio: the engine, started and stopped by the window's sequences,
    // and the panel of its controls.
    std::unique_ptr<radio::EngineSession> audio;
    bool engineStartFailed = false;
    RadioPanel* radioPanel = nullptr;
    // Held while the radio is on, so that the desktop does not suspend.
    IdleInhibitor* idleInhibitor = nullptr;
    // The radio among the desktop's media players.
    MediaPlayerService* mediaPlayer = nullptr;

    RemindersPanel* reminders = nullptr;
    SignalSound* signalSound = nullptr;
    std::unique_ptr<EventFileDialog> fileDialog;
    std::unique_ptr<ReminderActions> reminderActions;

    ProfileFile placementFile;
    Placement FormStorage1;

    QSystemTrayIcon* CoolTrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    PanelSwitcher panels;
    MainTick tick;
    AlignedTicker Timer1;
};

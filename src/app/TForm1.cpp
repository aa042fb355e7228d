#include "app/TForm1.h"

#include "app/BackupDialogs.h"
#include "app/CaptionBar.h"
#include "app/DesktopNotification.h"
#include "app/EventFileDialog.h"
#include "app/FramePosition.h"
#include "app/IdleInhibitor.h"
#include "app/MediaPlayerService.h"
#include "app/ReminderActions.h"
#include "app/SignalSound.h"
#include "art/Glyphs.h"
#include "art/PictureFile.h"
#include "calendar/ui/HolidaysPanel.h"
#include "calendar/ui/TodayLineView.h"
#include "clockface/ui/ClockFace.h"
#include "core/ErrorHandling.h"
#include "core/MessagePresenter.h"
#include "radioengine/EngineSession.h"
#include "reminders/ui/NearestReminderView.h"
#include "reminders/ui/RemindersPanel.h"
#include "timers/ui/TimersPanel.h"

#include "core/ui/ClickablePicture.h"
#include "core/ui/DesignLabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMoveEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <vector>

namespace {

QFrame* makePanel(QWidget* parent, const char* name, QSize size) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setProperty("panel", true);
    frame->setGeometry(QRect(QPoint(0, 0), size));
    frame->hide();
    return frame;
}

QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void addSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

} // namespace

TForm1::TForm1(const Clock& clock_, QString dataFolder, QWidget* parent)
    : TForm1(clock_, bootTimeClock(), DataFolders::beside(dataFolder), parent) {}

TForm1::TForm1(const Clock& clock_, DataFolders folders_, QWidget* parent)
    : TForm1(clock_, bootTimeClock(), std::move(folders_), parent) {}

TForm1::TForm1(const Clock& clock_, const MonotonicClock& monotonic_, QString dataFolder,
               QWidget* parent)
    : TForm1(clock_, monotonic_, DataFolders::beside(dataFolder), parent) {}

TForm1::TForm1(const Clock& clock_, const MonotonicClock& monotonic_, DataFolders folders_,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), clock(clock_), monotonic(monotonic_),
      folders(std::move(folders_)), audio(std::make_unique<radio::EngineSession>()),
      placementFile(placementFilePath()), FormStorage1(placementFile), tick(clock_),
      Timer1(clock_, this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velotam 1.17 FREE"));
    setWindowIcon(glyphs::appIcon());
    // Design position; the placement file moves it from the first show on.
    move(351, 41);
    setFixedSize(kOuterSize);

    buildFrame();
    buildPanels();
    buildTopBar();
    buildMainPanel();
    // One file chooser for the settings' and the reminder editor's "Najít".
    fileDialog = std::make_unique<EventFileDialog>(this);
    buildSettingsPanel();
    buildHolidaysPanel();
    buildRadioPanel();
    buildRemindersPanel();
    buildTray();
    mediaPlayer = new MediaPlayerService(
        *radioPanel, {.raise = [this] { Obnovit1Click(); }, .quit = [this] { Ukonit1Click(); }},
        this);

    connect(&Timer1, &AlignedTicker::tick, this, errors::guard([this] { Timer1Timer(); }));

    FormCreate();
    Timer1.start();
    // The notification area offers the window only once it is whole.
    CoolTrayIcon1->show();
}

TForm1::~TForm1() {
    FormDestroy();
}

QFrame* TForm1::panel(int number) const {
    switch (number) {
    case PanelSwitcher::kMain:
        return sPanel_1;
    case PanelSwitcher::kReminders:
        return sPanel_2;
    case PanelSwitcher::kStopky:
        return sPanel_3;
    case PanelSwitcher::kSvatky:
        return sPanel_4;
    default:
        return sPanelSettings;
    }
}

void TForm1::buildFrame() {
    // The skin's window frame: a border, the caption bar, and the client area
    // that holds the panels.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("WindowFrame"));
    frame->setGeometry(rect());
    caption = new CaptionBar(frame);
    caption->setGeometry(kClientOrigin.x(), 1, kOuterSize.width() - 2 * kClientOrigin.x(),
                         kClientOrigin.y() - 1);
    caption->setText(windowTitle());
    clientArea = new QWidget(frame);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    clientArea->setGeometry(QRect(kClientOrigin, kPanelSize));
}

void TForm1::buildPanels() {
    sPanel_1 = makePanel(clientArea, "sPanel_1", kPanelSize);
    sPanel_2 = makePanel(clientArea, "sPanel_2", kPanelSize);
    sPanel_2_Dialog = makePanel(clientArea, "sPanel_2_Dialog", kPanelSize);
    sPanel_3 = makePanel(clientArea, "sPanel_3", kPanelSize);
    sPanel_4 = makePanel(clientArea, "sPanel_4", kPanelSize);
    sPanelSettings = makePanel(clientArea, "sPanelSettings", kPanelSize);
    sPanel_1->show();
}

void TForm1::buildTopBar() {
    sPanelTop = new QFrame(clientArea);
    sPanelTop->setObjectName(QStringLiteral("sPanelTop"));
    sPanelTop->setGeometry(4, 4, 194, 33);
    const std::array<QString, 6> hints{
        QStringLiteral("Hlavní panel"),   QStringLiteral("Připomenutí"),
        QStringLiteral("Stopky/Odpočet"), QStringLiteral("Svátky"),
        QStringLiteral("Nastavení"),      QStringLiteral("Ukončit/Minimalizovat")};
    const std::array<std::function<void()>, 6> handlers{
        [this] { sBitBtn1Click(); }, [this] { sBitBtn2Click(); }, [this] { sBitBtn3Click(); },
        [this] { sBitBtn4Click(); }, [this] { sBitBtn5Click(); }, [this] { sBitBtn6Click(); }};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QToolButton(sPanelTop);
        button->setObjectName(QStringLiteral("sBitBtn%1").arg(i + 1));
        // Each button overlaps its left neighbour by one pixel.
        button->setGeometry(32 * i, 0, 33, 33);
        button->setIcon(glyphs::topBar(i + 1));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(hints[static_cast<size_t>(i)]);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this,
                errors::guard([handler = handlers[static_cast<size_t>(i)]] { handler(); }));
        topButtons[static_cast<size_t>(i)] = button;
    }
    sPanelTop->raise();
}

void TForm1::buildMainPanel() {
    // The stopwatch panel comes first: the clock face loads its digits' pictures.
    timers = new TimersPanel(sPanel_3, monotonic, *this);
    face = new ClockFace(sPanel_1, timers->StopkyDigits(), clock);
    todayLine = new TodayLineView(sPanel_1, clock, folders.shipped);
    nearestReminder = new NearestReminderView(sPanel_1);
}

void TForm1::buildTray() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* obnovit = addMenuItem(PopupMenu1, "Obnovit1", QStringLiteral("Obnovit"));
    addSeparator(PopupMenu1, "N3");
    // The radio panel's items: Spustitrdio1 and Ztlumit1, then N11 … N81.
    PopupMenu1->addActions(radioPanel->trayRadioItems());
    addSeparator(PopupMenu1, "N2");
    PopupMenu1->addActions(radioPanel->trayPresetItems());
    addSeparator(PopupMenu1, "N1");
    QAction* ukoncit = addMenuItem(PopupMenu1, "Ukonit1", QStringLiteral("Ukončit"));
    connect(obnovit, &QAction::triggered, this, errors::guard([this] { Obnovit1Click(); }));
    connect(ukoncit, &QAction::triggered, this, errors::guard([this] { Ukonit1Click(); }));
    for (QAction* item : PopupMenu1->actions())
        item->setEnabled(true);

    CoolTrayIcon1 = new QSystemTrayIcon(glyphs::appIcon(), this);
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->setContextMenu(PopupMenu1);
    connect(CoolTrayIcon1, &QSystemTrayIcon::activated, this,
            errors::guard([this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    CoolTrayIcon1Click();
            }));
}

void TForm1::FormCreate() {
    // Each step runs only if all before it succeeded; the first failure is
    // shown and the window is still shown.
    const std::vector<std::function<void()>> steps{
        [this] { audio->StartAudioEngine(); },
        [this] { SkinImageFolder = folders.shipped + QStringLiteral("SkinPlus/dark/"); },
        [this] {
            face->LoadHodinyDigits(SkinImageFolder);
            face->LoadStopkyDigits(SkinImageFolder);
        },
        [this] {
            sSkinManager1.setSkinsFolder(folders.shipped + QStringLiteral("Skins/"));
            sSkinManager1.setSkinName(QStringLiteral("TV-b"));
            sSkinManager1.setPictureFolder(SkinImageFolder);
            sSkinManager1.activate();
        },
        [this] { nearestReminder->LoadEventImages(SkinImageFolder); },
        [this] {
            reminders->table().setFileName(folders.user + QStringLiteral("events.arr"));
            settings->setSettingsFileName(folders.user + QStringLiteral("settings.ini"));
        },
        [this] { holidays->showToday(); },
        [this] { tick.RememberNow(); },
        [this] { reminders->setEventsAutoSave(true); },
        [this] { radioPanel->loadStationList(); },
        [this] { radioPanel->setKnobPosition(30); },
        [this] { holidays->loadHolidays(); },
        [this] { UpdateTodayLine(); },
        [this] {
            reminders->LoadEvents();
            reminders->WireEventRows();
        },
        [this] { settings->loadOnTopSetting(); },
    };
    try {
        for (const auto& step : steps)
            step();
    } catch (const radio::EngineStartError& e) {
        // Without its sound output the program cannot run: it says why and
        // ends once the box is closed. A wrong engine is no fault of this
        // window, so that box stands on its own.
        const bool ownBox = e.reason == radio::EngineStartError::Reason::WrongVersion;
        messages::present({.text = e.text(),
                           .owner = ownBox ? messages::Owner::None : messages::Owner::MainWindow});
        engineStartFailed = true;
    } catch (...) {
        // Any other failure is shown as the general error handling shows it
        // (the rethrow hands it the exception being handled).
        errors::guarded([] { throw; });
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system (a de-minimise); the show
    // sequence runs when the program itself makes the window visible.
    if (!event->spontaneous())
        errors::guarded([this] { runShowSequence(); });
    if (!shownOnce) {
        shownOnce = true;
        // What start-up had to say is shown over the window, once it is on
        // screen.
        QTimer::singleShot(0, this, [this] { showStartupMessages(); });
    }
}

void TForm1::showStartupMessages() {
    startupMessages.release();
    if (engineStartFailed)
        QCoreApplication::exit(1);
}

void TForm1::runShowSequence() {
    // A failure while restoring is shown, and the show goes on.
    errors::guarded([this] { RestorePlacement(); });
    FormShow();
}

void TForm1::FormShow() {
    radioPanel->CopyPresetsToTray();
    settings->useShippedBeepIfMissing();
    if (CurrentPanel() == PanelSwitcher::kMain)
        radioPanel->focusStationSelector();
    face->ShowClockPanel();
    UpdateNearestEvent();
    face->ShowClockTime();
    todayLine->ShowDateAndNameDays();
    updateTrayHint();
    setFixedSize(kOuterSize);
    for (QFrame* p : {sPanel_1, sPanel_2, sPanel_2_Dialog, sPanel_3, sPanel_4, sPanelSettings})
        p->move(0, 0);
}

void TForm1::updateTrayHint() {
    const QString hint = todayLine->DateText() + QStringLiteral(" - ") + todayLine->OwnHoliday() +
                         QStringLiteral(" - ") + nearestReminder->text();
    // Notification areas show at most 127 characters of a hint.
    CoolTrayIcon1->setToolTip(hint.left(127));
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && hasNotificationArea()) {
        // Minimising hides the window and its taskbar button into the
        // notification area; done after the state change has settled.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A placement file that cannot be written is reported; the close goes on.
    errors::guarded([this] { SavePlacement(); });
    event->accept();
    closed = true;
    // The window may be closed while hidden in the notification area, where
    // Qt would not notice that the last window went away.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (const std::optional<QPoint> frame = framePositionOnServer(*this))
        lastFramePosition = frame;
}

void TForm1::endProgram() {
    if (!closed)
        close();
}

void TForm1::endWithoutDisplay() noexcept {
    Timer1.stop();
    try {
        SavePlacement();
    } catch (const std::exception& e) {
        qWarning("%s", qUtf8Printable(errors::textOf(e)));
    } catch (...) {
        qWarning("The placement file was not written");
    }
    closed = true;
    try {
        audio->StopAudioEngine();
    } catch (...) {
        qWarning("The audio engine did not stop cleanly");
    }
}

void TForm1::FormDestroy() {
    Timer1.stop();
    idleInhibitor->setWanted(false);
    // Puts back the master volume found at start; harmless after "Ukončit".
    audio->StopAudioEngine();
    errors::guarded([this] { SavePlacementOnDestroy(); });
}

void TForm1::Timer1Timer() {
    // The steps run in this order, and the first that fails ends the tick.
    // The date test runs first so that at midnight today's line is renewed
    // before the clock shows 00:00 and before the reminders of 00:00 fire.
    if (tick.DateChanged())
        UpdateTodayLine();
    // The minute is remembered before the reminders run: a reminder's message
    // box keeps ticks running inside it, and they must not fire it again.
    if (tick.MinuteChanged()) {
        face->ShowClockTime();
        CheckEvents();
        UpdateNearestEvent();
    }
    if (timers->ActiveTimer() != 0)
        timers->BlinkStopkySeparators();
    face->BlinkClockSeparator();
    if (tick.RotateTodayLabels())
        todayLine->SwapTodayLabels();
}

void TForm1::ShowPanel(int number) {
    const std::optional<int> left = panels.ShowPanel(number);
    if (!left)
        return;
    panel(*left)->hide();
    // What the user changed on the reminders panel shows in the nearest
    // reminder's line once the user leaves it.
    if (*left == PanelSwitcher::kReminders)
        UpdateNearestEvent();
    panel(number)->show();
    sPanelTop->raise();
}

void TForm1::sBitBtn3Click() {
    timers->sBitBtn3Click();
}

void TForm1::playSignalSound(int count) {
    signalSound->play(settings->signalSoundPath(), count);
}

void TForm1::countdownEnded() {
    // Hidden in the notification area or minimised, the window's display
    // goes unseen, and the sound may go unheard: the desktop says it too.
    if (isHidden() || isMinimized())
        desktop::notify(QStringLiteral("Odpočet skončil"), QString());
}

void TForm1::sBitBtn6Click() {
    ShowPanel(PanelSwitcher::kMain);
    if (settings->minimisesOnExit()) {
        hideIntoTray();
        SavePlacement();
    } else {
        close();
    }
}

bool TForm1::hasNotificationArea() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TForm1::hideIntoTray() {
    if (hasNotificationArea())
        hide();
    else
        showMinimized();
}

void TForm1::CoolTrayIcon1Click() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TForm1::Ukonit1Click() {
    audio->StopAudioEngine();
    close();
}

void TForm1::buildRadioPanel() {
    radioPanel = new RadioPanel(sPanel_1, sPanel_2_Dialog, folders.user, *audio, *this);
    connect(radioPanel, &RadioPanel::nowPlayingChanged, todayLine, &TodayLineView::ShowNowPlaying);
    idleInhibitor = new IdleInhibitor(this);
    connect(radioPanel, &RadioPanel::radioSwitched, idleInhibitor, &IdleInhibitor::setWanted);
    // The help picture lies over the knob's corner.
    settings->raiseHelpPicture();
}

void TForm1::buildHolidaysPanel() {
    holidays = new HolidaysPanel(sPanel_4, folders.user, clock, *this);
}

void TForm1::UpdateTodayLine() {
    todayLine->UpdateTodayLine(holidays->holidays());
}

void TForm1::buildRemindersPanel() {
    reminders =
        new RemindersPanel(sPanel_2, sPanel_2_Dialog, radioPanel->eventStationSelector(), *this);
    signalSound = new SignalSound(*audio, this);
    reminderActions = std::make_unique<ReminderActions>(
        *this,
        ReminderActions::Stacking{[this] { return staysOnTop(); },
                                  [this](bool onTop) { applyStayOnTop(onTop); }},
        *reminders, *radioPanel, *audio, *signalSound, *settings);
}

void TForm1::hideTopBar() {
    sPanelTop->hide();
}

void TForm1::showTopBar() {
    sPanelTop->show();
}

QString TForm1::chooseSignalSound(const QString& current) {
    return fileDialog->chooseSound(current);
}

QString TForm1::chooseEventFile(int action) {
    if (action == static_cast<int>(reminders::Action::StartProgram))
        return fileDialog->chooseProgram(QString());
    return fileDialog->chooseSound(QString());
}

void TForm1::CheckEvents() {
    reminders::CheckEvents(*reminderActions, clock.now());
}

void TForm1::UpdateNearestEvent() {
    nearestReminder->UpdateNearestEvent(reminders->slots(), clock.now());
    updateTrayHint();
}

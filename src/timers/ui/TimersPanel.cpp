/*
 * Connects the timers panel's widgets to a TimersModel. A button handler calls the model, then
 * redraws through showState() or showReading(), and handle() passes a countdown's end to the host.
 * The stopwatch's QTimer fires every 10 ms, but only while the stopwatch runs and its digits are
 * visible. The countdown's single-shot QTimer is armed anew for the moment the display next
 * changes. Readings come from the model's clock, so a late tick loses no time.
 */
#include "timers/ui/TimersPanel.h"

#include "art/Glyphs.h"
#include "core/ErrorHandling.h"
#include "core/ui/DesignControl.h"
#include "core/ui/DesignLabel.h"
#include "core/ui/DigitDisplay.h"
#include "timers/ui/TimersPanelHost.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <chrono>

using namespace std::chrono_literals;
using timers::Button;
using timers::Field;
using timers::Mode;
using timers::Outcome;

namespace {

// Each colon gets two labels at the same place, the lit picture visible and the unlit one hidden;
// `separators` receives them as a pair.
QLabel* makeColon(QWidget* parent, const char* name, int left, bool lit) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, 28, 5, 15);
    label->setPixmap(glyphs::stopkySeparator(lit));
    label->setVisible(lit);
    return label;
}

void setBold(QWidget* control, bool bold) {
    QFont font = control->font();
    font.setBold(bold);
    control->setFont(font);
}

} // namespace

// build() must come before showState(), which reads every control build() creates.
TimersPanel::TimersPanel(QWidget* sPanel_3, const MonotonicClock& clock, TimersPanelHost& host_)
    : QObject(sPanel_3), host(host_), model(clock) {
    build(sPanel_3);
    TimerStopky.setObjectName(QStringLiteral("TimerStopky"));
    TimerOdpocet.setObjectName(QStringLiteral("TimerOdpocet"));
    TimerStopky.setInterval(10ms);
    connect(&TimerStopky, &QTimer::timeout, this, errors::guard([this] { TimerStopkyTimer(); }));
    // Set anew at every tick for the moment the display next changes.
    TimerOdpocet.setSingleShot(true);
    // The countdown tick is armed for an exact millisecond, so the coarse default timer type could
    // fire it too early to see the second turn.
    TimerOdpocet.setTimerType(Qt::PreciseTimer);
    connect(&TimerOdpocet, &QTimer::timeout, this, errors::guard([this] { TimerOdpocetTimer(); }));
    showState();
}

void TimersPanel::build(QWidget* sPanel_3) {
    sPanelStopky = new QFrame(sPanel_3);
    sPanelStopky->setObjectName(QStringLiteral("sPanelStopky"));
    sPanelStopky->setGeometry(28, 60, 273, 73);
    // Three pairs of digit positions, given as x and y on the frame; the colons at x 92 and 181
    // fall in the gaps between the pairs.
    digits =
        new DigitDisplay({{8, 9}, {50, 9}, {98, 9}, {140, 9}, {188, 9}, {230, 9}}, sPanelStopky);
    digits->setObjectName(QStringLiteral("StopkyDigits"));
    digits->setGeometry(0, 0, 278, 73);
    // The filter lets eventFilter() see the digits shown or hidden, which starts or stops the
    // stopwatch's timer.
    digits->installEventFilter(this);
    separators.addPair(makeColon(sPanelStopky, "StopkySeparator", 92, true),
                       makeColon(sPanelStopky, "StopkySeparatorD", 92, false));
    separators.addPair(makeColon(sPanelStopky, "StopkySeparator1", 181, true),
                       makeColon(sPanelStopky, "StopkySeparator1D", 181, false));

    sLabelHHMM = makeDesignLabel(sPanel_3, "sLabelHHMM", {8, 88}, false);
    sLabelSSMS = makeDesignLabel(sPanel_3, "sLabelSSMS", {308, 88}, false);
    sBitBtnStopky =
        addButton(sPanel_3, "sBitBtnStopky", {204, 8, 61, 25}, QStringLiteral("Stopky"));
    sBitBtnOdpocet =
        addButton(sPanel_3, "sBitBtnOdpocet", {264, 8, 65, 25}, QStringLiteral("Odpočet"));
    sBitBtnStart = addButton(sPanel_3, "sBitBtnStart", {100, 160, 65, 25}, QStringLiteral("Start"));
    sBitBtnReset =
        addButton(sPanel_3, "sBitBtnReset", {164, 160, 65, 25}, QStringLiteral("Vynulovat"));
    connect(sBitBtnStopky, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnStopkyClick(); }));
    connect(sBitBtnOdpocet, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnOdpocetClick(); }));
    connect(sBitBtnStart, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnStartClick(); }));
    connect(sBitBtnReset, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnResetClick(); }));

    const std::array<Field, 3> fields{Field::Hours, Field::Minutes, Field::Seconds};
    for (int pair = 0; pair < 3; ++pair) {
        // Columns for hours, minutes and seconds lie 90 pixels apart, at x 36, 126 and 216, with +
        // at y 44 and - at y 132.
        const int left = 36 + 90 * pair;
        const Field field = fields[static_cast<size_t>(pair)];
        for (const int step : {1, -1}) {
            const QByteArray name =
                QStringLiteral("sBitBtn%1%2")
                    .arg(step > 0 ? QStringLiteral("Up") : QStringLiteral("Down"))
                    .arg(pair + 1)
                    .toLatin1();
            QPushButton* button =
                addButton(sPanel_3, name.constData(), {left, step > 0 ? 44 : 132, 81, 17},
                          step > 0 ? QStringLiteral("+") : QStringLiteral("-"));
            // The keyboard's focus stays where it was: the buttons are pressed
            // many times in a row.
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRepeat(true);
            connect(button, &QPushButton::clicked, this,
                    errors::guard([this, field, step] { fieldButtonClick(field, step); }));
            // The + button goes to index 2 * pair and the - button to the next one; the seconds' -
            // lands at 2 * 2 + 1 = 5.
            fieldButtons[static_cast<size_t>(2 * pair + (step > 0 ? 0 : 1))] = button;
        }
    }
    sCheckBoxZvuk = new QCheckBox(QStringLiteral("Zvuk"), sPanel_3);
    sCheckBoxZvuk->setObjectName(QStringLiteral("sCheckBoxZvuk"));
    sCheckBoxZvuk->move(236, 164);
    sCheckBoxZvuk->adjustSize();
    // Checked at every start of the program; never saved.
    sCheckBoxZvuk->setChecked(true);
}

// The frame is shown and `opened` is set before model.open(), so the showState() after it draws
// the reading. The outcome is handled only once the display is up to date.
void TimersPanel::sBitBtn3Click() {
    host.showTimersPanel();
    // ShowStopkyPanel: the frame's size from its first opening on.
    sPanelStopky->resize(278, 73);
    sPanelStopky->show();
    opened = true;
    const Outcome outcome = model.open();
    showState();
    handle(outcome);
}

void TimersPanel::sBitBtnStopkyClick() {
    model.chooseStopwatch();
    showState();
}

void TimersPanel::sBitBtnOdpocetClick() {
    model.chooseCountdown();
    showState();
}

void TimersPanel::sBitBtnStartClick() {
    const Outcome outcome = model.pressStart();
    showState();
    handle(outcome);
}

void TimersPanel::sBitBtnResetClick() {
    model.pressReset();
    showState();
}

// No caption, enabled state or timer depends on the fields, so redrawing the digits is enough.
void TimersPanel::fieldButtonClick(Field field, int step) {
    model.stepField(field, step);
    showReading();
}

// The only other outcome is the stopwatch stopping at its limit. showState() then renews the Start
// caption and buttons, and its followStopwatch() stops this timer.
void TimersPanel::TimerStopkyTimer() {
    const Outcome outcome = model.stopwatchTick();
    if (outcome == Outcome::None)
        showReading();
    else
        showState();
}

// At the end, showState() stops this timer, since the countdown no longer runs, and handle()
// rings.
void TimersPanel::TimerOdpocetTimer() {
    const Outcome outcome = model.countdownTick();
    if (outcome == Outcome::None) {
        showReading();
        armCountdownTick();
        return;
    }
    showState();
    handle(outcome);
}

void TimersPanel::showState() {
    // The digit pairs read minutes, seconds and hundredths for the stopwatch, and hours, minutes
    // and seconds for the countdown, so the labels under them change with the mode.
    const bool stopwatch = model.mode() == Mode::Stopwatch;
    setBold(sBitBtnStopky, stopwatch);
    setBold(sBitBtnOdpocet, !stopwatch);
    for (QPushButton* button : fieldButtons)
        button->setVisible(!stopwatch);
    sCheckBoxZvuk->setVisible(!stopwatch);
    sLabelHHMM->setText(stopwatch ? QStringLiteral("mm") : QStringLiteral("hh"));
    sLabelSSMS->setText(stopwatch ? QStringLiteral("ms") : QStringLiteral("ss"));
    sLabelHHMM->adjustSize();
    sLabelSSMS->adjustSize();

    sBitBtnStart->setText(model.startCaption());
    sBitBtnStopky->setEnabled(model.enabled(Button::Stopky));
    sBitBtnOdpocet->setEnabled(model.enabled(Button::Odpocet));
    sBitBtnReset->setEnabled(model.enabled(Button::Reset));

    followStopwatch();
    // A countdown just started arms its first tick here. A tick already armed is left alone, so a
    // repeated showState() does not push it later.
    if (!model.countdownRunning())
        TimerOdpocet.stop();
    else if (!TimerOdpocet.isActive())
        armCountdownTick();
    // Nothing shows on the frame until the panel is first opened.
    if (opened)
        showReading();
}

void TimersPanel::followStopwatch() {
    // The reading comes from the clock whenever it is shown, so the display
    // is followed only while it can be seen: behind another panel or with the
    // window in the notification area the program sleeps as when idle.
    if (!model.stopwatchRunning() || !digits->isVisible())
        TimerStopky.stop();
    else if (!TimerStopky.isActive())
        TimerStopky.start();
}

bool TimersPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == digits && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        errors::guarded([this] {
            // Catches up at once on showing, the limit included.
            if (digits->isVisible() && model.stopwatchRunning())
                TimerStopkyTimer();
            followStopwatch();
        });
    }
    return QObject::eventFilter(watched, event);
}

void TimersPanel::showReading() {
    // Only the positions whose digit changed are drawn again: at 100 Hz that
    // is mostly the hundredths alone.
    const timers::Digits shown = model.digits();
    // showDigit() numbers positions from 1 to 6, while Digits is indexed from 0.
    for (int position = 1; position <= 6; ++position)
        digits->showDigit(position, shown[static_cast<size_t>(position - 1)]);
}

// With 4.2996 s left, showing 5, the wait of 299.6 ms is armed as 300 ms, and 3.9996 s then shows
// 4. A 299 ms wait would leave 4.0006 s, still showing 5.
void TimersPanel::armCountdownTick() {
    // Rounded up to the millisecond, so the tick comes once the display's
    // second has turned.
    TimerOdpocet.start(
        std::chrono::ceil<std::chrono::milliseconds>(model.untilNextCountdownTick()));
}

// Only a countdown's end concerns the host. The sound is asked for before countdownEnded(), which
// counts on that.
void TimersPanel::handle(Outcome outcome) {
    if (outcome != Outcome::CountdownEnded)
        return;
    if (sCheckBoxZvuk->isChecked())
        host.playSignalSound(1);
    host.countdownEnded();
}

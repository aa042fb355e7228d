/*
 * Exercises TimersPanel through its real widgets. Window holds the panel in a plain widget,
 * records the host calls it receives and runs it on a ManualMonotonicClock. The tests click
 * buttons by object name, call the panel's timer slots directly and read back captions, enabled
 * states and the digits shown. PaintRecorder watches paint events to check that a stopwatch tick
 * redraws only the digit boxes that changed.
 */
#include "core/MonotonicClock.h"
#include "core/ui/DigitDisplay.h"
#include "timers/ui/TimersPanel.h"
#include "timers/ui/TimersPanelHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The panel as the window holds it, on a clock the test moves, with digit
// pictures of its own and the host's calls recorded.
class Window final : public TimersPanelHost {
public:
    Window() {
        sPanel_3.resize(337, 205);
        // The panel is created as a child of sPanel_3 with this Window as its host; clock is
        // declared before sPanel_3, so it is built first and destroyed last of the two.
        panel = new TimersPanel(&sPanel_3, clock, *this);
        for (int position = 1; position <= 6; ++position) {
            for (int digit = 0; digit <= 9; ++digit) {
                QPixmap picture(DigitDisplay::kBox);
                // The red part, 25 × digit, runs from 0 for 0 to 225 for 9, so each digit at each
                // position has a picture of its own.
                picture.fill(QColor(25 * digit, 200, 0));
                panel->StopkyDigits().setPicture(position, digit, picture);
            }
        }
        // Shown at once, since the stopwatch's timer runs only while the panel is seen, as
        // stopwatchFollowedOnlyWhileSeen checks.
        sPanel_3.show();
    }

    void showTimersPanel() override { ++panelShown; }
    void playSignalSound(int count) override { sounds << count; }
    void countdownEnded() override { ++ended; }

    template <class Control> Control* control(const char* name) {
        auto* found = sPanel_3.findChild<Control*>(QString::fromLatin1(name));
        // A control missing under that name throws with the name instead of handing back null.
        if (found == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    bool enabled(const char* button) { return control<QPushButton>(button)->isEnabled(); }
    // isVisibleTo asks whether the control would show with sPanel_3 shown, so only hiding inside
    // the panel counts, not the screen.
    bool shows(const char* name) { return control<QWidget>(name)->isVisibleTo(&sPanel_3); }
    bool bold(const char* button) { return control<QPushButton>(button)->font().bold(); }
    QString caption(const char* name) { return control<QLabel>(name)->text(); }
    QString start() { return control<QPushButton>("sBitBtnStart")->text(); }
    bool ticking(const char* timer) { return control<QTimer>(timer)->isActive(); }

    // The digits on the frame, as "mm:ss:hh" or "hh:mm:ss"; "-" where none shows.
    QString display() const {
        QString text;
        for (int position = 1; position <= 6; ++position) {
            if (position == 3 || position == 5)
                text += QLatin1Char(':');
            const std::optional<int> digit = panel->StopkyDigits().visibleDigit(position);
            // A position with no visible digit gives "-", as before the panel is first opened.
            text += digit ? QString::number(*digit) : QStringLiteral("-");
        }
        return text;
    }
    // Moves the clock on to the countdown's next tick and runs it.
    void nextCountdownTick() {
        // The QTimer's remaining time is how far the clock moves, so the manual clock agrees with
        // the interval the panel set.
        const int ms = control<QTimer>("TimerOdpocet")->remainingTime();
        clock.advance(std::chrono::milliseconds(ms));
        // The slot is called directly instead of waiting for the QTimer to fire.
        panel->TimerOdpocetTimer();
    }

    ManualMonotonicClock clock;
    QWidget sPanel_3;
    TimersPanel* panel = nullptr;
    int panelShown = 0;
    QList<int> sounds;
    int ended = 0;
};

// What the digit boxes draw, in the display's coordinates, and whether
// anything beneath them (the display, the frame, the panel) draws too.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* digits) : display(digits) {
        // Filters go on the display and each of its ancestors, then on every descendant of the
        // display.
        for (QWidget* widget = display; widget != nullptr; widget = widget->parentWidget())
            widget->installEventFilter(this);
        for (QWidget* box : display->findChildren<QWidget*>())
            box->installEventFilter(this);
    }
    QRegion painted;
    bool beneathPainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Only direct children of the display count as boxes; a paint on any other watched widget,
        // the display itself included, sets beneathPainted.
        if (widget->parentWidget() != display) {
            beneathPainted = true;
            return false;
        }
        // Each box's region is moved by the box's position into the display's coordinates, so it
        // compares with boxesOf.
        painted += static_cast<QPaintEvent*>(event)->region().translated(widget->pos());
        // Returning false lets every paint event go through unchanged.
        return false;
    }

private:
    QWidget* display;
};

// The program's own skin: it styles every widget, which is what can take the
// digit boxes' opaqueness away.
void applySkin() {
    const QString dataDir = qEnvironmentVariable("VELOTAMIX_DATA_DIR");
    QFile file(dataDir + QStringLiteral("/Skins/TV-b.qss"));
    // Without the skin the drawing under it cannot be checked, so an unreadable file fails the
    // test.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the skin from VELOTAMIX_DATA_DIR");
    QString sheet = QString::fromUtf8(file.readAll());
    // The sheet names its pictures with an @pictures@/ prefix, here pointed at the data
    // directory's pictures folder.
    sheet.replace(QStringLiteral("@pictures@/"), dataDir + QStringLiteral("/pictures/"));
    qApp->setStyleSheet(sheet);
}

QRegion boxesOf(std::initializer_list<int> lefts) {
    QRegion region;
    for (const int left : lefts)
        region += QRect(QPoint(left, 9), DigitDisplay::kBox);
    return region;
}

} // namespace

class TestTimersPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nothing shows before the panel is first opened; opened, it is a zeroed
    // stopwatch, and each mode has its own look.
    void openingAndTheModesLook() {
        Window window;
        QCOMPARE(window.display(), QStringLiteral("--:--:--"));
        // Opening asks the host to show the panel exactly once.
        window.panel->sBitBtn3Click();
        QCOMPARE(window.panelShown, 1);
        QCOMPARE(window.control<QFrame>("sPanelStopky")->size(), QSize(278, 73));
        QCOMPARE(window.display(), QStringLiteral("00:00:00"));
        QVERIFY(window.bold("sBitBtnStopky") && !window.bold("sBitBtnOdpocet"));
        QCOMPARE(window.caption("sLabelHHMM"), QStringLiteral("mm"));
        QCOMPARE(window.caption("sLabelSSMS"), QStringLiteral("ms"));
        for (const char* hidden : {"sBitBtnUp1", "sBitBtnDown2", "sBitBtnUp3", "sCheckBoxZvuk"})
            QVERIFY2(!window.shows(hidden), hidden);

        window.click("sBitBtnOdpocet");
        QVERIFY(!window.bold("sBitBtnStopky") && window.bold("sBitBtnOdpocet"));
        QCOMPARE(window.caption("sLabelHHMM"), QStringLiteral("hh"));
        QCOMPARE(window.caption("sLabelSSMS"), QStringLiteral("ss"));
        for (const char* shown : {"sBitBtnUp1", "sBitBtnDown1", "sBitBtnUp2", "sBitBtnDown2",
                                  "sBitBtnUp3", "sBitBtnDown3", "sCheckBoxZvuk"})
            QVERIFY2(window.shows(shown), shown);
        QVERIFY(window.control<QCheckBox>("sCheckBoxZvuk")->isChecked());
    }

    // Start, the ticks and the pause, as the user sees them.
    void stopwatchThroughItsButtons() {
        Window window;
        window.panel->sBitBtn3Click();
        window.click("sBitBtnStart");
        QCOMPARE(window.start(), QStringLiteral("Zastavit"));
        for (const char* button : {"sBitBtnStopky", "sBitBtnOdpocet", "sBitBtnReset"})
            QVERIFY2(!window.enabled(button), button);
        QVERIFY(window.ticking("TimerStopky"));
        // A 10 ms interval: one tick per hundredth, 100 Hz.
        QCOMPARE(window.control<QTimer>("TimerStopky")->interval(), 10);
        QCOMPARE(window.panel->ActiveTimer(), 1);

        window.clock.advance(61min + 1234ms);
        window.panel->TimerStopkyTimer();
        // 61 min 1.234 s shows as 01:01:23: minutes taken modulo 60, hundredths truncated.
        QCOMPARE(window.display(), QStringLiteral("01:01:23"));
        window.clock.advance(5ms);
        window.click("sBitBtnStart"); // 61:01.239
        QCOMPARE(window.start(), QStringLiteral("Start"));
        QVERIFY(!window.ticking("TimerStopky"));
        for (const char* button : {"sBitBtnStopky", "sBitBtnOdpocet", "sBitBtnReset"})
            QVERIFY2(window.enabled(button), button);
        // The extra 5 ms make 1.239 s, still 23 hundredths, so the pause changes nothing shown.
        QCOMPARE(window.display(), QStringLiteral("01:01:23"));

        window.click("sBitBtnReset");
        QCOMPARE(window.display(), QStringLiteral("00:00:00"));
        QCOMPARE(window.panel->ActiveTimer(), 0);
    }

    // Out of sight the display is not followed; shown again, it catches up
    // at once and runs on.
    void stopwatchFollowedOnlyWhileSeen() {
        Window window;
        window.panel->sBitBtn3Click();
        window.click("sBitBtnStart");
        QVERIFY(window.ticking("TimerStopky"));
        window.sPanel_3.hide();
        // Hiding stops the 10 ms timer while the clock still moves.
        QVERIFY(!window.ticking("TimerStopky"));
        window.clock.advance(3s);
        window.sPanel_3.show();
        QVERIFY(window.ticking("TimerStopky"));
        // Shown again, the digits catch up from the clock at once, before any tick is run.
        QCOMPARE(window.display(), QStringLiteral("00:03:00"));
        QCOMPARE(window.start(), QStringLiteral("Zastavit"));
    }

    // At 100 Hz only the positions whose digit changed are drawn again, and
    // nothing beneath them, also under the program's skin.
    void onlyChangedDigitsAreDrawn() {
        applySkin();
        // The skin is removed whenever the test leaves, whether its checks pass or fail, so later
        // tests run unskinned.
        const auto unskinned = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        Window window;
        // Paint events come only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window.sPanel_3));
        window.panel->sBitBtn3Click();
        window.click("sBitBtnStart");
        // Paints pending from opening and Start are handled before the recorder is installed, so
        // it sees only the ticks' drawing.
        QCoreApplication::processEvents();
        PaintRecorder recorder(&window.panel->StopkyDigits());

        window.clock.advance(10ms);
        window.panel->TimerStopkyTimer();
        QCoreApplication::processEvents();
        // At 10 ms only the last box changes, 0 to 1, at left 230.
        QCOMPARE(recorder.painted, boxesOf({230}));
        QVERIFY(!recorder.beneathPainted);

        recorder.painted = QRegion();
        window.clock.advance(5ms); // still 00:00:01: nothing to draw
        window.panel->TimerStopkyTimer();
        QCoreApplication::processEvents();
        QCOMPARE(recorder.painted, QRegion());

        window.clock.advance(985ms); // 1.00 s
        window.panel->TimerStopkyTimer();
        QCoreApplication::processEvents();
        QCOMPARE(window.display(), QStringLiteral("00:01:00"));
        // Between 00:00:01 and 00:01:00 only the fourth and sixth digits change, at lefts 140 and
        // 230.
        QCOMPARE(recorder.painted, boxesOf({140, 230})); // the tenths stay 0
    }

    // The fields' buttons show their field at once; the countdown then steps
    // each second, and at its end rings once when "Zvuk" is checked, tells
    // the window in any case, and is ready to start again.
    void countdownRingsAtItsEnd_data() {
        QTest::addColumn<bool>("sound");
        QTest::newRow("Zvuk checked") << true;
        QTest::newRow("Zvuk unchecked") << false;
    }
    void countdownRingsAtItsEnd() {
        QFETCH(bool, sound);
        Window window;
        window.panel->sBitBtn3Click();
        window.click("sBitBtnOdpocet");
        window.click("sBitBtnDown1");
        window.click("sBitBtnUp2");
        // Down1 wraps the hours from 0 to 23 and Up2 adds a minute, both shown at once without a
        // tick.
        QCOMPARE(window.display(), QStringLiteral("23:01:00"));
        window.click("sBitBtnUp1");
        window.click("sBitBtnDown2");
        // Up1 wraps 23 back to 0 and Down2 takes the minute away, leaving three seconds to add.
        for (int i = 0; i < 3; ++i)
            window.click("sBitBtnUp3");
        QCOMPARE(window.display(), QStringLiteral("00:00:03"));
        window.control<QCheckBox>("sCheckBoxZvuk")->setChecked(sound);

        window.click("sBitBtnStart");
        QCOMPARE(window.start(), QStringLiteral("Zastavit"));
        QVERIFY(!window.enabled("sBitBtnOdpocet") && !window.enabled("sBitBtnStopky"));
        QCOMPARE(window.panel->ActiveTimer(), 2);
        // The first tick is due a full second after Start.
        QCOMPARE(window.control<QTimer>("TimerOdpocet")->remainingTime(), 1000);
        QStringList steps;
        for (int i = 0; i < 2; ++i) {
            window.nextCountdownTick();
            steps << window.display();
        }
        QCOMPARE(steps, QStringList({"00:00:02", "00:00:01"}));
        QCOMPARE(window.ended, 0);
        window.nextCountdownTick();
        QCOMPARE(window.display(), QStringLiteral("00:00:00"));
        // The sound is asked for once, with count 1, only when Zvuk is checked, while the host
        // hears of the end either way.
        QCOMPARE(window.sounds, sound ? QList<int>{1} : QList<int>{});
        QCOMPARE(window.ended, 1);
        QCOMPARE(window.panel->ActiveTimer(), 0);
        QCOMPARE(window.start(), QStringLiteral("Start"));
        QVERIFY(!window.ticking("TimerOdpocet"));
        QVERIFY(window.enabled("sBitBtnStopky") && window.enabled("sBitBtnReset"));
    }

    // A paused countdown shows what was left when the panel is opened again.
    void pausedCountdownReopensUnchanged() {
        Window window;
        window.panel->sBitBtn3Click();
        window.click("sBitBtnOdpocet");
        window.click("sBitBtnUp2");
        window.click("sBitBtnStart");
        window.clock.advance(20s);
        window.panel->TimerOdpocetTimer();
        window.click("sBitBtnStart");
        QCOMPARE(window.display(), QStringLiteral("00:00:40"));
        window.clock.advance(10min);
        window.panel->sBitBtn3Click();
        // Ten minutes after the pause, reopening shows the same 40 s in the countdown's own look,
        // with no end reported.
        QCOMPARE(window.display(), QStringLiteral("00:00:40"));
        QVERIFY(window.shows("sCheckBoxZvuk"));
        QCOMPARE(window.start(), QStringLiteral("Start"));
        QCOMPARE(window.ended, 0);
    }
};

// Widgets need a QApplication, so this test uses QTEST_MAIN rather than the appless form.
QTEST_MAIN(TestTimersPanel)
#include "test_timers_panel.moc"

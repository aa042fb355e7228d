/*
 * Drives the main window against a ManualClock, calling its tick slot Timer1Timer() directly
 * instead of waiting for a real timer. It checks what the window shows: the four clock digits, the
 * blinking separators, the panels, the tray menu and the window's placement on screen. Most tests
 * share one data folder from a static FormFixture; tests that delete or rewrite data files build
 * their own. ErrorRecorder catches what would be shown, and several tests check that a failing
 * step is shown once, that the steps after it are skipped, and that the earlier ones stand.
 */
#include "app/FormFixture.h"
#include "app/TForm1.h"
#include "core/ErrorHandling.h"
#include "core/UserError.h"
#include "core/ui/DigitDisplay.h"
#include "timers/ui/TimersPanel.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace {

// Built on first use and kept for the whole program, so its data folder and the XDG_CONFIG_HOME it
// sets stay valid across tests. Tests that alter data files must not use it.
QString dataFolder() {
    static const FormFixture fixture;
    return fixture.dataFolder();
}

QDateTime at(const char* text) {
    // Text that cannot be parsed gives an invalid QDateTime.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The main panel's clock digits.
const DigitDisplay& hodiny(const TForm1& form) {
    const auto* digits = form.findChild<DigitDisplay*>(QStringLiteral("HodinyDigits"));
    // A reference cannot be null, so a missing display throws instead, and that fails the calling
    // test.
    if (digits == nullptr)
        throw std::runtime_error("no HodinyDigits");
    return *digits;
}

QList<std::optional<int>> clockDigits(const TForm1& form) {
    QList<std::optional<int>> digits;
    // Positions run from 1 to 4, and a digit that is not shown comes back empty. Example: at
    // 23:59:30 the list is 2, 3, 5, 9, because seconds are not shown.
    for (int position = 1; position <= 4; ++position)
        digits << hodiny(form).visibleDigit(position);
    return digits;
}

} // namespace

class TestForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsCleanAndShowsTheTime() {
        ErrorRecorder recorder;
        ManualClock clock(at("2026-12-11T23:59:30"));
        TForm1 form(clock, dataFolder());
        showWindow(form);
        QVERIFY(recorder.texts.isEmpty());
        // The outer frame, title bar included, must match the fixed size.
        QCOMPARE(form.windowTitle(), QStringLiteral("Velotam 1.17 FREE"));
        QCOMPARE(form.frameGeometry().size(), TForm1::kOuterSize);

        QCOMPARE(clockDigits(form), (QList<std::optional<int>>{2, 3, 5, 9}));
        QCOMPARE(hodiny(form).visibleCount(), 4);

        clock.set(at("2026-12-12T00:00:00"));
        // Called directly: the test, not a timer, decides when the window ticks.
        form.Timer1Timer();
        QCOMPARE(clockDigits(form), (QList<std::optional<int>>{0, 0, 0, 0}));
        QCOMPARE(hodiny(form).visibleCount(), 4);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("sLabelDnes"))->text(),
                 QStringLiteral("Sobota 12.12.2026 "));
    }

    void failingTodaysLineEndsTheTickBeforeTheClock() {
        FormFixture fixture;
        ErrorRecorder recorder;
        ManualClock clock(at("2026-12-11T23:59:59"));
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        auto* dnes = form.findChild<QLabel*>(QStringLiteral("sLabelDnes"));
        auto* dimmed = form.findChild<QLabel*>(QStringLiteral("SeparatorD"));
        const QString dateShown = dnes->text();
        const bool dimmedHidden = dimmed->isHidden();

        QVERIFY(QFile::remove(fixture.dataFolder() + QStringLiteral("jmeniny.txt")));
        clock.set(at("2026-12-12T00:00:00"));
        // guarded catches the error and presents it through the recorder, as the window's own
        // handlers would.
        errors::guarded([&form] { form.Timer1Timer(); });
        // Today's line is the tick's first step: shown once, and the clock
        // and its colon, later steps, stay as they were.
        QCOMPARE(recorder.texts, QStringList{QStringLiteral("File not found")});
        QCOMPARE(dnes->text(), dateShown);
        QCOMPARE(clockDigits(form), (QList<std::optional<int>>{2, 3, 5, 9}));
        QCOMPARE(dimmed->isHidden(), dimmedHidden);

        // The next tick finds the day already seen and runs the minute's
        // steps it did not reach.
        clock.advance(1000);
        // One second later on the same day, the day step is not repeated, so no second message
        // appears, and the clock and the colon catch up.
        form.Timer1Timer();
        QCOMPARE(clockDigits(form), (QList<std::optional<int>>{0, 0, 0, 0}));
        QCOMPARE(dimmed->isHidden(), !dimmedHidden);
        QCOMPARE(recorder.texts.size(), 1);
    }

    void picturesAreReadOnlyAtStartUp() {
        FormFixture fixture;
        ErrorRecorder recorder;
        ManualClock clock(at("2026-12-11T09:59:30"));
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        // Gone from the disk (an update, a removed medium): the clock goes on.
        QVERIFY(QFile::remove(fixture.dataFolder() + QStringLiteral("SkinPlus")));
        clock.set(at("2026-12-11T10:00:00"));
        form.Timer1Timer();
        QCOMPARE(clockDigits(form), (QList<std::optional<int>>{1, 0, 0, 0}));
        QCOMPARE(recorder.texts, QStringList());
    }

    void clockSeparatorAlternatesFromTheFirstTick() {
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, dataFolder());
        showWindow(form);
        auto* lit = form.findChild<QLabel*>(QStringLiteral("Separator"));
        auto* dimmed = form.findChild<QLabel*>(QStringLiteral("SeparatorD"));
        QVERIFY(lit && dimmed);
        // Both looks stay hidden until the first tick.
        QVERIFY(lit->isHidden() && dimmed->isHidden());
        for (int n = 1; n <= 4; ++n) {
            clock.advance(1000);
            form.Timer1Timer();
            // Odd ticks show the dimmed colon, and even ticks show the lit one.
            const bool dimmedTurn = (n % 2) == 1; // the first tick shows the dimmed look
            QCOMPARE(dimmed->isHidden(), !dimmedTurn);
            QCOMPARE(lit->isHidden(), dimmedTurn);
        }
        // Hidden in the notification area, the tick goes on all the same.
        form.hide();
        const bool before = dimmed->isHidden();
        clock.advance(1000);
        form.Timer1Timer();
        QCOMPARE(dimmed->isHidden(), !before);
    }

    void stopwatchSeparatorsBlinkOnlyWhileATimerIsActive_data() {
        QTest::addColumn<bool>("countdown");
        QTest::newRow("stopwatch running") << false;
        QTest::newRow("paused countdown") << true;
    }

    void stopwatchSeparatorsBlinkOnlyWhileATimerIsActive() {
        QFETCH(bool, countdown);
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, dataFolder());
        auto* timers = form.findChild<TimersPanel*>();
        auto* colon = form.findChild<QLabel*>(QStringLiteral("StopkySeparator"));
        auto* colonD = form.findChild<QLabel*>(QStringLiteral("StopkySeparatorD"));
        auto* colon1D = form.findChild<QLabel*>(QStringLiteral("StopkySeparator1D"));
        QVERIFY(timers && colon && colonD && colon1D);
        // Switches to the stopwatch panel. Before any timer starts, the tick shows the lit colon.
        form.sBitBtn3Click();
        form.Timer1Timer();
        QVERIFY(!colon->isHidden() && colonD->isHidden());
        // The countdown needs a time to run: one minute is set and started, and the second Start
        // below pauses it.
        if (countdown) {
            timers->sBitBtnOdpocetClick();
            timers->fieldButtonClick(timers::Field::Minutes, 1);
            timers->sBitBtnStartClick();
        }
        timers->sBitBtnStartClick();
        // ActiveTimer reports 1 for the stopwatch, 2 for the countdown and 0 after a reset, as
        // these checks show.
        QCOMPARE(timers->ActiveTimer(), countdown ? 2 : 1);
        form.Timer1Timer();
        // While a timer is active, the dimmed colons show.
        QVERIFY(colon->isHidden() && !colonD->isHidden() && !colon1D->isHidden());
        if (!countdown)
            timers->sBitBtnStartClick(); // paused: still started
        timers->sBitBtnResetClick();
        QCOMPARE(timers->ActiveTimer(), 0);
        form.Timer1Timer();
        // With no timer active, the tick leaves the colons alone, so they stay dimmed.
        QVERIFY(colon->isHidden() && !colonD->isHidden()); // stays as last left
    }

    void failingStartUpStepIsShownAndTheWindowStillShows() {
        // An empty folder makes picture loading fail at start-up.
        QTemporaryDir empty;        // no pictures at all
        // There is no FormFixture here, so the shared sound server is started directly.
        FormFixture::soundServer(); // the engine starts before the pictures load
        ErrorRecorder recorder;
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, empty.path() + QLatin1Char('/'));
        // Nothing is shown while the window is being built; the failure
        // comes over the window once it is on screen.
        QCOMPARE(recorder.texts, QStringList());
        showWindow(form);
        QVERIFY(form.isVisible());
        // The failure is shown once, over the main window, and it names a missing picture.
        QCOMPARE(recorder.texts.size(), 1);
        QCOMPARE(recorder.shown.first().owner, messages::Owner::MainWindow);
        QVERIFY2(recorder.texts.first().contains(QStringLiteral("num-0-l.bmp")),
                 qPrintable(recorder.texts.first()));

        // A second show presents nothing new: the count stays at 1 until the tick below.
        showWindow(form);
        QVERIFY(form.isVisible());
        QCOMPARE(hodiny(form).visibleCount(), 0);
        // The rest of the sequence was skipped: today's date and the minute
        // were never remembered, so even a tick in the same second finds a
        // new day. The tick runs under the window's error handling; with
        // nothing loaded it has no pictures to show and no name-day table to
        // read, and says so instead of breaking.
        errors::guarded([&form] { form.Timer1Timer(); });
        // One more message appears, because the tick's first step could not read its table.
        QCOMPARE(recorder.texts.size(), 2);
        QCOMPARE(recorder.texts.last(), QStringLiteral("File not found"));
        QCOMPARE(hodiny(form).visibleCount(), 0);
    }

    void topBarSwitchesPanels() {
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, dataFolder());
        showWindow(form);
        const auto visiblePanels = [&form] {
            QStringList names;
            for (const char* name :
                 {"sPanel_1", "sPanel_2", "sPanel_3", "sPanel_4", "sPanelSettings"})
                if (form.findChild<QFrame*>(QString::fromLatin1(name))->isVisible())
                    names << QString::fromLatin1(name);
            return names;
        };
        const auto click = [&form](const char* name) {
            QTest::mouseClick(form.findChild<QToolButton*>(QString::fromLatin1(name)),
                              Qt::LeftButton);
        };
        // Only the main panel shows at first, and each top-bar button shows its own panel alone.
        QCOMPARE(visiblePanels(), QStringList{"sPanel_1"});
        click("sBitBtn4");
        QCOMPARE(visiblePanels(), QStringList{"sPanel_4"});
        QCOMPARE(form.CurrentPanel(), 4);
        click("sBitBtn3");
        QCOMPARE(visiblePanels(), QStringList{"sPanel_3"});
        click("sBitBtn5");
        QCOMPARE(visiblePanels(), QStringList{"sPanelSettings"});
        // The settings panel hides the top bar as well.
        QVERIFY(form.findChild<QFrame*>(QStringLiteral("sPanelTop"))->isHidden());

        const QStringList hints{"Hlavní panel", "Připomenutí", "Stopky/Odpočet",
                                "Svátky",       "Nastavení",   "Ukončit/Minimalizovat"};
        for (int i = 0; i < 6; ++i) {
            auto* button = form.findChild<QToolButton*>(QStringLiteral("sBitBtn%1").arg(i + 1));
            QCOMPARE(button->toolTip(), hints[i]);
            // The buttons step by 32 pixels but are 33 wide, so neighbours overlap by one pixel.
            // For example, button 6 starts at x 160.
            QCOMPARE(button->geometry(), QRect(32 * i, 0, 33, 33));
            QVERIFY(!button->icon().isNull());
        }
    }

    void returningFromTheTrayRunsTheShowSequence() {
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, dataFolder());
        showWindow(form);
        auto* jmeniny = form.findChild<QLabel*>(QStringLiteral("sLabelJmeniny"));
        auto* svatek = form.findChild<QLabel*>(QStringLiteral("sLabelSvatek"));
        auto* panel4 = form.findChild<QFrame*>(QStringLiteral("sPanel_4"));
        // Turn the labels and displace a panel while the window is away.
        for (int n = 0; n < 4; ++n)
            form.Timer1Timer();
        QVERIFY(jmeniny->isHidden() && !svatek->isHidden());
        form.hide();
        panel4->move(20, 20);
        clock.set(at("2026-12-11T10:07:00"));

        // Restoring from the tray runs the show sequence: the labels are turned back, panel 4
        // moves back to 0,0, the size is reset, and the clock is drawn for 10:07 at once.
        form.Obnovit1Click();
        QVERIFY(form.isVisible());
        QVERIFY(!jmeniny->isHidden() && svatek->isHidden());
        QCOMPARE(panel4->pos(), QPoint(0, 0));
        QCOMPARE(form.frameGeometry().size(), TForm1::kOuterSize);
        QCOMPARE(hodiny(form).visibleDigit(4), std::optional<int>(7));
    }

    void holidayDeleteStopsWhereTodaysLineFails() {
        FormFixture fixture;
        const QString svatkyFile = fixture.dataFolder() + QStringLiteral("svatky.txt");
        // The entry is for today, so the holiday label shows it before the delete.
        fixture.write(svatkyFile, "11.12 V\xFDro\xE8\xED\r\n");
        ErrorRecorder recorder;
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        auto* svatek = form.findChild<QLabel*>(QStringLiteral("sLabelSvatek"));
        auto* nameBox = form.findChild<QLineEdit*>(QStringLiteral("sEditSvatky"));
        QCOMPARE(svatek->text(), QStringLiteral("Výročí"));

        // Without the name-day file, the today step that the delete runs after writing will fail.
        QVERIFY(QFile::remove(fixture.dataFolder() + QStringLiteral("jmeniny.txt")));
        form.findChild<QListWidget*>(QStringLiteral("dsListBoxSvatky"))->setCurrentRow(0);
        nameBox->setText(QStringLiteral("Výročí svatby"));
        form.findChild<QPushButton*>(QStringLiteral("sBitBtnSmazatSvatek"))->click();

        // Shown once; the write before the today line stands, the reset of
        // the name box after it does not happen, the labels stay.
        QCOMPARE(recorder.texts, QStringList{QStringLiteral("File not found")});
        // The file is left empty, because the write ran before the failing step.
        QCOMPARE(fixture.read(svatkyFile), QByteArray());
        QCOMPARE(nameBox->text(), QStringLiteral("Výročí svatby"));
        QCOMPARE(svatek->text(), QStringLiteral("Výročí"));
    }

    void storedPositionOffEveryScreenIsBroughtBack() {
        // A placement file written on a larger desktop, or with a monitor
        // that is gone, must not put the window where nobody can reach it.
        FormFixture fixture;
        // A stored left and top of 5000 and 4000 put the frame outside the screen's available
        // area, so the window must be moved inside it.
        fixture.write(fixture.placementFile(), "[TForm1]\r\nFormVersion=0\r\nPixelsPerInch=96\r\n"
                                               "NormPos=5000,4000,5344,4230\r\n");
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        // The frame must lie wholly inside the available area, not merely touch it.
        QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));

        // A reachable stored position is taken as it stands.
        form.hide();
        // The file is read again on the next show, so the position now comes from the rewritten
        // file.
        fixture.write(fixture.placementFile(), "[TForm1]\r\nFormVersion=0\r\nPixelsPerInch=96\r\n"
                                               "NormPos=120,80,464,310\r\n");
        showWindow(form);
        QCOMPARE(form.pos(), QPoint(120, 80));
    }

    // Started before the sound server, as at a login: the window and the
    // clock run, nothing is said until a sound is asked for.
    void withoutASoundServerTheWindowRunsAndOnlyASoundRequestSaysSo() {
        FormFixture fixture;
        ErrorRecorder recorder;
        const QByteArray server = qgetenv("PULSE_SERVER");
        // The socket path lies inside the empty config folder, so no sound server answers.
        qputenv("PULSE_SERVER", "unix:" + fixture.configFolder().toUtf8() + "/no-such-socket");
        {
            ManualClock clock(at("2026-12-11T10:00:00"));
            TForm1 form(clock, fixture.dataFolder());
            // A missing server does not count as a failed start.
            QVERIFY(!form.startFailed());
            showWindow(form);
            QCOMPARE(recorder.texts, QStringList());

            form.findChild<QPushButton*>(QStringLiteral("sBitBtnPlay"))->click();
            // The message comes only after the event loop has run, so the check polls for up to 15
            // seconds.
            QTRY_COMPARE_WITH_TIMEOUT(recorder.texts.size(), 1, 15000);
            QCOMPARE(recorder.shown.first().owner, messages::Owner::MainWindow);
            QCOMPARE(recorder.texts.first(),
                     QStringLiteral("Can't initialize device\r\n(error code: 1)"));
        }
        qputenv("PULSE_SERVER", server);
    }

    void trayMenuHasEveryItemInOrder() {
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, dataFolder());
        auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QVERIFY(menu);
        QStringList items;
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(items, (QStringList{"Obnovit", "-", "> (spustit rádio)", "Ztlumit zvuk", "-", "1",
                                     "2", "3", "4", "5", "6", "7", "8", "-", "Ukončit"}));
    }

    void withoutANotificationAreaHidingMinimisesInstead() {
        ManualClock clock(at("2026-12-11T10:00:00"));
        TForm1 form(clock, dataFolder());
        showWindow(form);
        // The check only applies where the desktop has no notification area.
        if (form.hasNotificationArea())
            QSKIP("this desktop has a notification area");
        form.hideIntoTray();
        QVERIFY(form.isVisible()); // still reachable from the taskbar
        QVERIFY(form.isMinimized());
    }

    void handlerErrorsAreShownAndTheProgramGoesOn() {
        ErrorRecorder recorder;
        bool after = false;
        // guard returns a callable; calling it catches the UserError, presents its text and
        // returns normally, so the line after it runs.
        errors::guard([] { throw UserError(QStringLiteral("'31.02' is not a valid date")); })();
        after = true;
        QCOMPARE(recorder.texts, QStringList{"'31.02' is not a valid date"});
        QVERIFY(after);
    }
};

QTEST_MAIN(TestForm)
#include "test_form.moc"

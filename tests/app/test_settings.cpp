/*
 * Tests the settings panel in two setups. In the first, a whole TForm1 runs on a FormFixture data
 * folder with a ManualClock. In the second, the panel sits alone on plain frames, and FakeHost
 * stands in for the window and records what the panel asks of it. Each test opens the panel (by
 * clicking sBitBtn5 or calling sBitBtn5Click) before touching its controls, because Cancel is
 * expected to put back the state from that moment. Results are read from control states, from the
 * files the code writes (settings.ini, the placement file, the autostart entry), from
 * ErrorRecorder's texts and from the URLs UrlRecorder catches.
 */
#include "app/Autostart.h"
#include "app/FormFixture.h"
#include "app/SettingsPanel.h"
#include "app/TForm1.h"
#include "core/UserError.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A fixed moment, so every window in these tests starts with the same clock reading.
QDateTime someMorning() {
    return QDateTime(QDate(2026, 12, 11), QTime(9, 30));
}

// A real press and release, so handlers connected to the button's clicked signal run as they do
// for a user; setChecked, used elsewhere, only emits toggled.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Looks the object up among all descendants by object name. A missing name aborts the test binary
// through qFatal, so a renamed control fails at once instead of later through a null pointer. W
// defaults to QWidget so that visibility checks compile without naming a type.
template <class W = QWidget> W* child(const QObject& root, const char* name) {
    W* found = root.findChild<W*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// The settings panel's controls, found in the window by their object names.
struct SettingsControls {
    // Looks each of the seven controls up once. Because child aborts on a missing name, building
    // this object also checks that all of them exist. The pointers belong to the window, so the
    // struct must not outlive it.
    explicit SettingsControls(const QObject& window)
        : sEditSettingsBeep(child<QLineEdit>(window, "sEditSettingsBeep")),
          sCheckBoxSettingsBorder(child<QCheckBox>(window, "sCheckBoxSettingsBorder")),
          sCheckBoxOnTop(child<QCheckBox>(window, "sCheckBoxOnTop")),
          sCheckBoxWinStart(child<QCheckBox>(window, "sCheckBoxWinStart")),
          sCheckBoxTray(child<QCheckBox>(window, "sCheckBoxTray")),
          sBitBtnSettingsOk(child<QPushButton>(window, "sBitBtnSettingsOk")),
          sBitBtnSettingsCancel(child<QPushButton>(window, "sBitBtnSettingsCancel")) {}

    QLineEdit* sEditSettingsBeep;
    QCheckBox* sCheckBoxSettingsBorder;
    QCheckBox* sCheckBoxOnTop;
    QCheckBox* sCheckBoxWinStart;
    QCheckBox* sCheckBoxTray;
    QPushButton* sBitBtnSettingsOk;
    QPushButton* sBitBtnSettingsCancel;
};

// An error that is no std::exception, as a library may throw.
struct SkinFailure {};

// Stands in for the window: records what the panel asks of it. The placement
// file can be made to fail, and skin pictures are plain pictures of a size of
// their own, or missing.
class FakeHost final : public SettingsPanelHost {
public:
    // Records the call before it may throw, so the ordering tests see SavePlacement even when it
    // fails.
    void SavePlacement() override {
        calls << QStringLiteral("SavePlacement");
        if (placementFails)
            throw UserError(QStringLiteral("Unable to write to Velotamix.INI"));
    }
    void showSettingsPanel() override { calls << QStringLiteral("showSettingsPanel"); }
    void showMainPanelAndTopBar() override { calls << QStringLiteral("showMainPanelAndTopBar"); }
    // The bool goes through QString::arg as an integer, so the record reads "applyStayOnTop(1)" or
    // "applyStayOnTop(0)".
    void applyStayOnTop(bool onTop) override {
        calls << QStringLiteral("applyStayOnTop(%1)").arg(onTop);
    }
    // Throws SkinFailure, which has no std::exception base, so the test can check how the panel's
    // guard reports errors of unknown type.
    void setExtendedBorders(bool on) override {
        calls << QStringLiteral("setExtendedBorders(%1)").arg(on);
        if (bordersFail)
            throw SkinFailure{};
    }
    // Records the path the panel offers as the starting point. It returns chosenSound, where an
    // empty string plays the part of a cancelled dialog.
    QString chooseSignalSound(const QString& current) override {
        calls << QStringLiteral("chooseSignalSound(%1)").arg(current);
        return chosenSound;
    }
    QString chosenSound;
    // Unregistered names throw UserError with "<name> is missing". Registered names give a gray
    // pixmap of the registered size, so a test can tell which picture is shown by its size alone.
    QPixmap skinPicture(const QString& file) const override {
        if (!pictureSizes.contains(file))
            throw UserError(file + QStringLiteral(" is missing"));
        QPixmap picture(pictureSizes.value(file));
        picture.fill(Qt::gray);
        return picture;
    }

    // Every request from the panel, in order, written as "name" or "name(argument)".
    QStringList calls;
    bool placementFails = false;
    bool bordersFail = false;
    // Skin file names mapped to the size of the picture returned for each; an empty map makes
    // every lookup fail.
    QHash<QString, QSize> pictureSizes;
};

// The settings panel alone, on plain frames, with a fake window.
struct PanelOnFrames {
    // Turns a single data folder into a folder set through DataFolders::beside, then hands it to
    // the other constructor.
    explicit PanelOnFrames(const QString& dataFolder)
        : PanelOnFrames(DataFolders::beside(dataFolder)) {}
    // Two bare frames take the place of the settings panel and the main panel. The SettingsPanel
    // builds its controls on them, which is why tests find them under window. The settings file is
    // put in the user folder, where the Ok tests read settings.ini back.
    explicit PanelOnFrames(const DataFolders& folders) {
        auto* sPanelSettings = new QFrame(&window);
        auto* sPanel_1 = new QFrame(&window);
        panel = new SettingsPanel(sPanelSettings, sPanel_1, folders, host);
        panel->setSettingsFileName(folders.user + QStringLiteral("settings.ini"));
    }
    // Declared before window, so it is destroyed after the window and the panel beneath it, which
    // still hold a reference to it.
    FakeHost host;
    QFrame window;
    SettingsPanel* panel = nullptr; // owned by its frame
};

// Records the addresses the program hands to the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for https and file URLs. QDesktopServices then calls
    // the open slot instead of starting a browser or file viewer. The slot is found by its name as
    // a string, so renaming it would silently stop the recording.
    UrlRecorder() {
        for (const char* scheme : {"https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Removes both handlers so that later opens never reach a destroyed object.
    ~UrlRecorder() override {
        for (const char* scheme : {"https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Every URL the program asked the desktop to open, in order.
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancelPutsTheSnapshotBack() {
        FormFixture fixture;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        const SettingsControls s(form);
        // Read before the panel opens; Cancel must bring back exactly this text.
        const QString oldPath = s.sEditSettingsBeep->text();

        // Opening the panel also hides the top bar; Cancel must show it again.
        click(child(form, "sBitBtn5"));
        QVERIFY(child(form, "sPanelSettings")->isVisible());
        QVERIFY(child(form, "sPanelTop")->isHidden());
        s.sEditSettingsBeep->setText(QStringLiteral("/elsewhere/zvonek.wav"));
        // Clicks for the boxes whose click handlers act at once, and setChecked for stay-on-top,
        // which the panel only applies on Ok.
        click(s.sCheckBoxSettingsBorder);
        click(s.sCheckBoxWinStart);
        click(s.sCheckBoxTray);
        s.sCheckBoxOnTop->setChecked(true);
        QVERIFY(QFile::exists(Autostart::entryPath())); // acts at once, before "Ok"

        click(s.sBitBtnSettingsCancel);
        QCOMPARE(s.sEditSettingsBeep->text(), oldPath);
        QVERIFY(!s.sCheckBoxSettingsBorder->isChecked());
        QVERIFY(!s.sCheckBoxWinStart->isChecked());
        QVERIFY(!s.sCheckBoxTray->isChecked());
        QVERIFY(!s.sCheckBoxOnTop->isChecked());
        // Cancel also removes the autostart entry that the click on sCheckBoxWinStart had already
        // written.
        QVERIFY(!QFile::exists(Autostart::entryPath()));
        QVERIFY(child(form, "sPanel_1")->isVisible());
        QVERIFY(!child(form, "sPanelTop")->isHidden());
        QVERIFY(!form.staysOnTop());
        // "Zrušit" stores the stay-on-top setting but never the placement file.
        QCOMPARE(fixture.read(fixture.dataFolder() + "settings.ini"),
                 QByteArray("TMWDA0000200002\x1e\x1e\x1e\x1e"
                            "0\x1e"));
    }

    void browseTakesTheChosenSoundAndCancelKeepsThePath() {
        QTemporaryDir data;
        PanelOnFrames frames(data.path() + QLatin1Char('/'));
        auto* beep = frames.window.findChild<QLineEdit*>(QStringLiteral("sEditSettingsBeep"));
        auto* browse = frames.window.findChild<QPushButton*>(QStringLiteral("sBitBtnSettingsLoad"));
        beep->setText(QStringLiteral("/home/jana/zvonek.wav"));
        frames.host.chosenSound = QStringLiteral("/home/jana/Hudba/gong.mp3");
        click(browse);
        QCOMPARE(beep->text(), QStringLiteral("/home/jana/Hudba/gong.mp3"));
        frames.host.chosenSound.clear(); // the user cancels
        click(browse);
        QCOMPARE(beep->text(), QStringLiteral("/home/jana/Hudba/gong.mp3"));
        // The second call offers the path picked the first time, which shows the field was updated
        // before the dialog was asked for again.
        QCOMPARE(frames.host.calls, (QStringList{"chooseSignalSound(/home/jana/zvonek.wav)",
                                                 "chooseSignalSound(/home/jana/Hudba/gong.mp3)"}));
    }

    void okKeepsTheSettingsAndWritesBothFiles() {
        FormFixture fixture;
        ManualClock clock(someMorning());
        {
            // The first window lives in its own block, so it is destroyed and has finished its
            // writing before the second start reads the files.
            TForm1 form(clock, fixture.dataFolder());
            showWindow(form);
            const SettingsControls s(form);
            click(child(form, "sBitBtn5"));
            // Written first so the beep path names a file that exists.
            fixture.write(fixture.dataFolder() + "budík.wav", "RIFF");
            s.sEditSettingsBeep->setText(fixture.dataFolder() + "budík.wav");
            click(s.sCheckBoxWinStart);
            click(s.sCheckBoxTray);
            s.sCheckBoxOnTop->setChecked(true);
            click(s.sBitBtnSettingsOk);

            QVERIFY(form.staysOnTop());
            QVERIFY(child(form, "sPanel_1")->isVisible());
            QVERIFY(QFile::exists(Autostart::entryPath()));
            // The stay-on-top setting: "-1" in column 1, line 1 of a 2 x 2 table.
            QCOMPARE(fixture.read(fixture.dataFolder() + "settings.ini"),
                     QByteArray("TMWDA0000200002\x1e\x1e\x1e\x1e-1\x1e"));
            // The placement file is ini text with CRLF line endings and "True" for ticked boxes.
            const QByteArray ini = fixture.read(fixture.placementFile());
            QVERIFY(ini.contains("sCheckBoxWinStart_Checked=True\r\n"));
            QVERIFY(ini.contains("sCheckBoxTray_Checked=True\r\n"));
            QVERIFY(ini.contains("sCheckBoxOnTop_Checked=True\r\n"));
            // Windows-1250 on disk: "í" is the byte 0xED.
            QVERIFY(ini.contains("sEditSettingsBeep_Text=" + fixture.dataFolder().toUtf8() +
                                 "bud\xedk.wav\r\n"));
        }
        // The next start comes back with all of it: stay-on-top from
        // settings.ini, the boxes and the path from the placement file.
        TForm1 again(clock, fixture.dataFolder());
        // Checked before the window is shown, so the value must come from the constructor reading
        // settings.ini.
        QVERIFY(again.staysOnTop());
        showWindow(again);
        const SettingsControls s(again);
        QCOMPARE(s.sEditSettingsBeep->text(), fixture.dataFolder() + "budík.wav");
        QVERIFY(s.sCheckBoxWinStart->isChecked() && s.sCheckBoxTray->isChecked());
        QVERIFY(s.sCheckBoxOnTop->isChecked());
    }

    // Each row is a path that the placement file's encoding cannot hold, together with the part of
    // the message that lists the offending characters. They are listed once each, in order,
    // separated by spaces. The Cyrillic folder gives five letters; the Czech letters fit, so only
    // the arrow is listed; the bell, which appears twice and lies outside the basic plane, is
    // listed once as a whole character rather than as two surrogates.
    void okRefusesABeepPathThePlacementFileCannotHold_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("listed");
        QTest::newRow("a folder named in Cyrillic")
            << QStringLiteral("Звуки/zvonek.wav") << QStringLiteral("З в у к и");
        QTest::newRow("Czech letters and a stray sign")
            << QStringLiteral("zvuky/žluťoučký→kůň.wav") << QStringLiteral("→");
        QTest::newRow("emoji outside the basic plane")
            << QStringLiteral("zvonek🔔🔔.wav") << QStringLiteral("🔔");
    }

    void okRefusesABeepPathThePlacementFileCannotHold() {
        QFETCH(QString, file);
        QFETCH(QString, listed);
        FormFixture fixture;
        ErrorRecorder recorder;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        const SettingsControls s(form);
        click(child(form, "sBitBtn5"));
        // A first Ok with nothing changed writes both files, giving a baseline to compare against
        // after the refusal.
        click(s.sBitBtnSettingsOk);
        const QByteArray placement = fixture.read(fixture.placementFile());
        const QByteArray onTop = fixture.read(fixture.dataFolder() + "settings.ini");
        QVERIFY(placement.contains("sEditSettingsBeep_Text="));

        click(child(form, "sBitBtn5"));
        const QString path = fixture.dataFolder() + file;
        // Creates the folder named in the row, so the path is real down to the file.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        fixture.write(path, "RIFF");
        s.sEditSettingsBeep->setText(path);
        click(s.sCheckBoxTray);
        s.sCheckBoxOnTop->setChecked(true);
        click(s.sBitBtnSettingsOk);

        QCOMPARE(recorder.texts,
                 QStringList{QStringLiteral("Cesta ke zvuku pro signalizaci obsahuje znaky, které "
                                            "nelze uložit do souboru Velotamix.INI: ") +
                             listed});
        // Nothing is stored and the panel stays open with the path as it was.
        QCOMPARE(fixture.read(fixture.placementFile()), placement);
        QCOMPARE(fixture.read(fixture.dataFolder() + "settings.ini"), onTop);
        QVERIFY(!form.staysOnTop());
        QVERIFY(child(form, "sPanelSettings")->isVisible());
        QCOMPARE(s.sEditSettingsBeep->text(), path);

        // Kept and confirmed once more: refused again.
        click(s.sBitBtnSettingsOk);
        // The same text again, so the check runs on every Ok and is not remembered from the first
        // refusal.
        QCOMPARE(recorder.texts.size(), 2);
        QCOMPARE(recorder.texts.last(), recorder.texts.first());
        QCOMPARE(fixture.read(fixture.placementFile()), placement);
    }

    void failedPlacementWriteKeepsThePanelOpen() {
        FormFixture fixture;
        ErrorRecorder recorder;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        click(child(form, "sBitBtn5"));
        // A folder where the placement file should be: nothing can replace it.
        QDir().mkpath(fixture.placementFile());
        // Writing the placement is the first step of Ok that can fail here, and the error stops
        // the rest of Ok.
        click(child(form, "sBitBtnSettingsOk"));
        QCOMPARE(recorder.texts,
                 QStringList{QStringLiteral("Unable to write to ") + fixture.placementFile()});
        QVERIFY(child(form, "sPanelSettings")->isVisible());
        QVERIFY(child(form, "sPanelTop")->isHidden());
        QVERIFY(!QFile::exists(fixture.dataFolder() + "settings.ini")); // the rest was skipped

        // Cancel does not depend on the placement file, so it still returns to the main panel.
        click(child(form, "sBitBtnSettingsCancel")); // still closes
        QVERIFY(child(form, "sPanel_1")->isVisible());
        // Removes the blocking folder so it does not outlast the test.
        QDir(fixture.placementFile()).removeRecursively();
    }

    void autostartEntryFailuresAreReported_data() {
        QTest::addColumn<QString>(
            "blocker"); // what stands in the way, relative to the config folder
        QTest::addColumn<QString>("message");
        // A plain file named like the autostart folder keeps the folder from being made; the
        // message names the folder through %1.
        QTest::newRow("folder cannot be made") << "autostart"
                                               << "Failed to create key %1";
        // The trailing slash makes the test create a folder at the entry's own path, so the folder
        // exists but the file cannot be written.
        QTest::newRow("entry cannot be written") << "autostart/Velotamix.desktop/"
                                                 << "Failed to set data for 'Velotamix'";
    }

    void autostartEntryFailuresAreReported() {
        QFETCH(QString, blocker);
        QFETCH(QString, message);
        FormFixture fixture;
        ErrorRecorder recorder;
        const QString path = fixture.configFolder() + QLatin1Char('/') + blocker;
        if (blocker.endsWith(QLatin1Char('/')))
            QDir().mkpath(path); // a folder where the entry should be
        else
            fixture.write(path, "not a folder");

        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        click(child(form, "sBitBtn5"));
        auto* winStart = child<QCheckBox>(form, "sCheckBoxWinStart");
        click(winStart);
        // Fills %1 with the autostart folder only for the row whose message has that placeholder.
        const QString expected =
            message.contains(QLatin1String("%1")) ? message.arg(Autostart::folder()) : message;
        QCOMPARE(recorder.texts, QStringList{expected});
        // The failure is reported, but the box keeps the state the user gave it.
        QVERIFY(winStart->isChecked()); // the box stays checked
    }

    void cancelStopsAtAFailingClickAction() {
        FormFixture fixture;
        ErrorRecorder recorder;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        const SettingsControls s(form);
        click(child(form, "sBitBtn5"));
        click(s.sCheckBoxWinStart);
        // Ok with the option on, so the state taken at the next opening has autostart switched on.
        click(s.sBitBtnSettingsOk);

        // Opened with the option on; the user switches it off, then the entry
        // can no longer be written, and "Zrušit" tries to switch it on again.
        click(child(form, "sBitBtn5"));
        click(s.sCheckBoxWinStart);
        click(s.sCheckBoxTray);
        // A folder at the entry's path means that switching autostart back on during Cancel fails.
        QDir().mkpath(Autostart::entryPath());
        click(s.sBitBtnSettingsCancel);
        QCOMPARE(recorder.texts, QStringList{"Failed to set data for 'Velotamix'"});
        // Shown, and the rest of "Zrušit" skipped: the tray box was not put
        // back and the panel is still open.
        QVERIFY(s.sCheckBoxTray->isChecked());
        QVERIFY(child(form, "sPanelSettings")->isVisible());
    }

    void startUpReadsTheStayOnTopSetting_data() {
        QTest::addColumn<QByteArray>("settingsIni");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QString>("error");
        const QByteArray header("TMWDA0000200002\x1e\x1e\x1e\x1e");
        // "-1" and "TRUE" both read as true; "0", an empty cell and a missing file read as false
        // without an error. A value that is no boolean is reported, falls back to false, and the
        // window still shows.
        QTest::newRow("-1") << header + "-1\x1e" << true << QString();
        QTest::newRow("0") << header + "0\x1e" << false << QString();
        QTest::newRow("TRUE") << header + "TRUE\x1e" << true << QString();
        QTest::newRow("missing file") << QByteArray() << false << QString();
        QTest::newRow("empty cell") << header + "\x1e" << false << QString();
        QTest::newRow("not a boolean")
            << header + "maybe\x1e" << false << "'maybe' is not a valid boolean value";
    }

    void startUpReadsTheStayOnTopSetting() {
        QFETCH(QByteArray, settingsIni);
        QFETCH(bool, onTop);
        QFETCH(QString, error);
        FormFixture fixture;
        // An empty row value stands for "no file", so nothing is written at all.
        if (!settingsIni.isEmpty())
            fixture.write(fixture.dataFolder() + "settings.ini", settingsIni);
        ErrorRecorder recorder;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        QCOMPARE(form.staysOnTop(), onTop);
        showWindow(form);
        QVERIFY(form.isVisible());
        QCOMPARE(recorder.texts, error.isEmpty() ? QStringList() : QStringList{error});
    }

    void exitButtonWithTheTrayOptionHidesAndWritesThePlacement() {
        FormFixture fixture;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        click(child(form, "sBitBtn5"));
        click(child(form, "sCheckBoxTray"));
        click(child(form, "sBitBtnSettingsOk"));
        // Removed so that the read at the end proves the exit button wrote the file anew.
        QFile::remove(fixture.placementFile());
        // Clicked before the exit button, so the exit starts from the state this button leaves.
        click(child(form, "sBitBtn4"));

        click(child(form, "sBitBtn6"));
        // The main panel first, so the window comes back on it; then hidden
        // (or minimised where there is no notification area) and written.
        QCOMPARE(form.CurrentPanel(), 1);
        // Desktops without a notification area cannot hide the window to the tray, so there the
        // test expects it minimised instead.
        QVERIFY(form.hasNotificationArea() ? form.isHidden() : form.isMinimized());
        QVERIFY(fixture.read(fixture.placementFile()).contains("sCheckBoxTray_Checked=True"));
    }

    void destroyWithoutCloseWritesTheMinimisedWindow() {
        FormFixture fixture;
        ManualClock clock(someMorning());
        auto form = std::make_unique<TForm1>(clock, fixture.dataFolder());
        showWindow(*form);
        // A known position, so the normal rectangle read next comes from the test's own move.
        form->move(120, 90);
        // Taken before minimising, because the file must keep the normal rectangle and not the
        // minimised one.
        const QRect normal = form->geometry();
        form->showMinimized();
        // Destroyed without a close (the session ending, say): the write
        // still tells the state and the normal rectangle the user had.
        form.reset();
        const QByteArray ini = fixture.read(fixture.placementFile());
        QVERIFY2(ini.contains("\r\nShowCmd=2\r\n"), ini.constData());
        QVERIFY(ini.contains("\r\nVisible=1\r\n"));
        // Stored as left, top, right and bottom, with right = left + width and bottom = top +
        // height; for example, left 120 and width 400 give a right of 520.
        const QByteArray normPos = QStringLiteral("\r\nNormPos=%1,%2,%3,%4\r\n")
                                       .arg(normal.left())
                                       .arg(normal.top())
                                       .arg(normal.left() + normal.width())
                                       .arg(normal.top() + normal.height())
                                       .toLatin1();
        QVERIFY2(ini.contains(normPos), ini.constData());
    }

    void skinIsOnFromTheStartAndTheBorderBoxSwitchesItsBorder() {
        FormFixture fixture;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        // Reads the application's style sheet again on each call, because switching the border
        // replaces the whole sheet.
        const auto sheet = [] { return qApp->styleSheet(); };
        const QString border = QStringLiteral("border-bottom: 1px solid rgb(38, 70, 102)");
        QVERIFY(sheet().contains(QStringLiteral("rgb(26, 26, 26)")));
        // The box reads "Vypnout zvýrazněný okraj": ticked, the border is off.
        auto* box = child<QCheckBox>(form, "sCheckBoxSettingsBorder");
        QVERIFY(!box->isChecked());
        QVERIFY(sheet().contains(border));

        click(child(form, "sBitBtn5"));
        // Two clicks switch the border one way and then back, so both directions are checked
        // against the box state.
        for (int turn = 0; turn < 2; ++turn) {
            click(box);
            QCOMPARE(sheet().contains(border), !box->isChecked());
            QVERIFY(sheet().contains(QStringLiteral("rgb(26, 26, 26)"))); // the rest stays
        }
    }

    void updateAndHelpOpenTheirPages() {
        FormFixture fixture;
        UrlRecorder urls;
        ManualClock clock(someMorning());
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        click(child(form, "sBitBtn5"));
        click(child(form, "sBitBtnSetttingsUpdate"));
        QCOMPARE(urls.opened.size(), 1);
        // Only the path and the host's ending are checked, so the test holds wherever the update
        // page is served.
        QCOMPARE(urls.opened.first().path(), QStringLiteral("/velotam/freeupdate/"));
        QVERIFY(urls.opened.first().host().endsWith(QLatin1String(".example")));

        // Without the shipped help page, the help picture opens the online one.
        click(child(form, "ImageHelp"));
        QCOMPARE(urls.opened.size(), 2);
        QCOMPARE(urls.opened.last().path(), QStringLiteral("/help.php"));
        QCOMPARE(child(form, "ImageHelp")->toolTip(), QStringLiteral("Info/Nápověda"));

        // With the page shipped in the data folder, help works offline.
        QVERIFY(QFile::link(qEnvironmentVariable("VELOTAMIX_DATA_DIR") + QStringLiteral("/help"),
                            fixture.dataFolder() + QStringLiteral("help")));
        click(child(form, "ImageHelp"));
        QCOMPARE(urls.opened.size(), 3);
        QVERIFY(urls.opened.last().isLocalFile());
        QVERIFY2(QFile::exists(urls.opened.last().toLocalFile()),
                 qPrintable(urls.opened.last().toString()));
        // The opened page comes from the fixture's data folder, not from the folder the link
        // points to.
        QVERIFY(urls.opened.last().toLocalFile().startsWith(fixture.dataFolder()));
    }

    void installedTheShippedFilesAndTheProgramAreFoundApart() {
        QTemporaryDir user;
        QTemporaryDir shipped;
        QTemporaryDir config;
        // Sets the config home to a temporary folder before the panel is built.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QVERIFY(QDir().mkpath(shipped.filePath(QStringLiteral("help"))));
        // An empty page is enough; only its presence in the shipped folder matters.
        QFile page(shipped.filePath(QStringLiteral("help/index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // User data, shipped files and the program each have their own location. The program path
        // does not have to exist, because it is only written into the autostart entry.
        PanelOnFrames frames(DataFolders{user.path() + QLatin1Char('/'),
                                         shipped.path() + QLatin1Char('/'),
                                         QStringLiteral("/opt/hodiny/bin/velotamix")});
        UrlRecorder urls;

        // With no beep in the user folder, the field takes sound.wav from the shipped folder, as
        // the check below shows.
        frames.panel->useShippedBeepIfMissing();
        click(frames.window.findChild<QWidget*>(QStringLiteral("ImageHelp")));
        click(frames.window.findChild<QCheckBox*>(QStringLiteral("sCheckBoxWinStart")));

        QCOMPARE(frames.window.findChild<QLineEdit*>(QStringLiteral("sEditSettingsBeep"))->text(),
                 shipped.filePath(QStringLiteral("sound.wav")));
        // Help opens the shipped index page as a local file; nothing is fetched from the network.
        QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
        QFile entry(Autostart::entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The entry starts the program by the path given in DataFolders, not by wherever the test
        // binary runs.
        QVERIFY(entry.readAll().contains("\nExec=/opt/hodiny/bin/velotamix\n"));
    }

    // The panel on plain frames, with a window that records what it is asked.

    void okAsksTheWindowInOrderAndStopsAtTheFailingPlacement_data() {
        QTest::addColumn<bool>("placementFails");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QByteArray>("settingsIni");
        // On success the panel asks in this order: show itself, save the placement, return to the
        // main panel, then apply stay-on-top, which settings.ini then records.
        QTest::newRow("placement written")
            << false
            << QStringList{"showSettingsPanel", "SavePlacement", "showMainPanelAndTopBar",
                           "applyStayOnTop(1)"}
            << QStringList() << QByteArray("TMWDA0000200002\x1e\x1e\x1e\x1e-1\x1e");
        // The panel stays open: nothing after the placement is asked or stored.
        QTest::newRow("placement refused")
            << true << QStringList{"showSettingsPanel", "SavePlacement"}
            << QStringList{"Unable to write to Velotamix.INI"} << QByteArray();
    }

    void okAsksTheWindowInOrderAndStopsAtTheFailingPlacement() {
        QFETCH(bool, placementFails);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, errors);
        QFETCH(QByteArray, settingsIni);
        QTemporaryDir data;
        ErrorRecorder recorder;
        PanelOnFrames fixture(data.path() + QLatin1Char('/'));
        fixture.host.placementFails = placementFails;

        // Called directly, since the frames have no sBitBtn5; the panel then asks the host to show
        // it, which is the first recorded call.
        fixture.panel->sBitBtn5Click();
        child<QCheckBox>(fixture.window, "sCheckBoxOnTop")->setChecked(true);
        child<QPushButton>(fixture.window, "sBitBtnSettingsOk")->click();
        QCOMPARE(fixture.host.calls, calls);
        QCOMPARE(recorder.texts, errors);
        QFile ini(data.filePath(QStringLiteral("settings.ini")));
        // A file that is missing reads as an empty array, which matches the row where the
        // placement is refused.
        QCOMPARE(ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray(), settingsIni);
    }

    void aFailingCheckBoxActionIsShownNotFatal() {
        QTemporaryDir data;
        ErrorRecorder recorder;
        PanelOnFrames fixture(data.path() + QLatin1Char('/'));
        showWindow(fixture.window);
        fixture.panel->sBitBtn5Click();
        fixture.host.bordersFail = true;
        auto* border = child<QCheckBox>(fixture.window, "sCheckBoxSettingsBorder");

        // The user's click: the box the error guard shows, and the program goes on.
        click(border);
        // An error of unknown type is shown with this generic text, and the program keeps running.
        QCOMPARE(recorder.texts, QStringList{"Neznámá chyba"});
        // The box keeps the click even though its action failed.
        QVERIFY(border->isChecked());

        // "Zrušit" puts the box back, the action fails again: shown once, and
        // the rest of "Zrušit" is skipped.
        child<QPushButton>(fixture.window, "sBitBtnSettingsCancel")->click();
        QCOMPARE(recorder.texts, (QStringList{"Neznámá chyba", "Neznámá chyba"}));
        // Cancel stopped at the failing box, so it never asked to return to the main panel.
        QVERIFY(!fixture.host.calls.contains(QStringLiteral("showMainPanelAndTopBar")));
    }

    void helpPictureShowsTheSkinsPressedPictureWhileHeld() {
        QTemporaryDir data;
        ErrorRecorder recorder;
        UrlRecorder urls;
        PanelOnFrames fixture(data.path() + QLatin1Char('/'));
        // The pressed and normal pictures get different sizes, so the label's size shows which one
        // is on display.
        fixture.host.pictureSizes = {{QStringLiteral("button-help-l.bmp"), QSize(23, 22)},
                                     {QStringLiteral("button-help.bmp"), QSize(21, 21)}};
        showWindow(fixture.window);
        auto* picture = child<QLabel>(fixture.window, "ImageHelp");

        QTest::mousePress(picture, Qt::LeftButton);
        // While the button is held, the label takes the size of the pressed picture, 23 by 22, not
        // only its pixmap.
        QCOMPARE(picture->size(), QSize(23, 22));
        QCOMPARE(picture->pixmap().size(), QSize(23, 22));
        QTest::mouseRelease(picture, Qt::LeftButton);
        QCOMPARE(picture->size(), QSize(21, 21));
        // The press and release together count as one click on help, so exactly one page is
        // opened.
        QCOMPARE(urls.opened.size(), 1);

        // A picture missing from the skin is reported; the picture stays.
        fixture.host.pictureSizes.remove(QStringLiteral("button-help-l.bmp"));
        // The missing pressed picture is reported and the label keeps its normal picture of 21 by
        // 21.
        QTest::mousePress(picture, Qt::LeftButton);
        QCOMPARE(recorder.texts, QStringList{"button-help-l.bmp is missing"});
        QCOMPARE(picture->pixmap().size(), QSize(21, 21));
    }
};

// Generates main for this test class; the moc include is needed because Q_OBJECT classes are
// declared in this source file.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"

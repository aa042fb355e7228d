/*
 * Placement reads a window's position and the design's control properties from a "[TForm1]"
 * section of a ProfileFile and writes them back, in Windows-1250 with CRLF line ends. init gives
 * every test a fresh temporary folder, a ProfileFile inside it and a Placement built on that
 * profile, so no test sees another's file. The helpers build a present window and snapshots from
 * the design values, and describe turns a restored position into one comparable string.
 * RestorePlacement must run before SavePlacement writes anything. The data-driven tests also cover
 * tagFromText, checkedFromText, placementFilePath and reachablePosition on their own.
 */
#include "core/UserError.h"
#include "placement/Placement.h"
#include "placement/ReachablePosition.h"
#include "text/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Design value of every _Hint key; its CRLF splits it over two file lines when saved, and reading
// back returns only the part before the break.
const QString neverStoredHint = QStringLiteral("Pravým tlačítkem uložíte\r\nprávě hrající stanici");
// Default screen size, which appears in the screen-specific keys as "(1920x1080)".
const QSize fullHd(1920, 1080);

// An unreadable file gives an empty array, so the comparisons that follow fail instead of the test
// stopping.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The controls as the window's design sets them up.
PlacementProperties designProperties() {
    // Built in the order of placementPropertyKeys, which the saved file and the element-wise
    // property comparisons both follow.
    PlacementProperties properties;
    for (const QString& key : placementPropertyKeys()) {
        QString value = QStringLiteral("False");
        // For "sButton3_Tag", mid(7, 1) is "3", the character after the seven letters of
        // "sButton"; keys with none of these endings, such as the _Checked ones, keep "False".
        if (key.endsWith(u"_Tag"))
            value = key.mid(7, 1); // button k recalls station k
        else if (key.endsWith(u"_Hint"))
            value = neverStoredHint;
        else if (key.endsWith(u"_Text"))
            value = QString();
        properties.emplace_back(key, value);
    }
    return properties;
}

// Returns a reference so a test can overwrite a value in place; qFatal stops the run on an unknown
// key, so a mistyped key cannot pass unnoticed.
QString& valueOf(PlacementProperties& properties, const QString& key) {
    for (auto& [name, value] : properties)
        if (name == key)
            return value;
    qFatal("no property %s", qPrintable(key));
}

// Its geometry is 344 by 230 at 100,50, matching placement.normal (444 − 100 = 344, 280 − 50 =
// 230); restored far edges are the stored corner plus this geometry's size.
PresentWindow presentWindow(QSize screen = fullHd) {
    PresentWindow present;
    present.placement.normal = {100, 50, 444, 280};
    present.geometry = QRect(100, 50, 344, 230);
    present.screen = screen;
    present.pixelsPerInch = 96;
    present.properties = designProperties();
    return present;
}

// The normal rectangle is the corner plus 344 by 230, so snapshotAt(120, 80) saves as
// NormPos=120,80,464,310.
PlacementSnapshot snapshotAt(int left, int top, QSize screen = fullHd) {
    PlacementSnapshot snapshot;
    snapshot.window.normal = {left, top, left + 344, top + 230};
    snapshot.screen = screen;
    snapshot.pixelsPerInch = 96;
    snapshot.properties = designProperties();
    return snapshot;
}

// "none" means RestorePlacement left the window's position alone; otherwise every field goes into
// one string, so a failed comparison shows all of them at once.
QString describe(const std::optional<WindowPlacementData>& window) {
    if (!window)
        return QStringLiteral("none");
    const PlacementRect& r = window->normal;
    return QStringLiteral("flags=%1 show=%2 min=%3,%4 max=%5,%6 normal=%7,%8,%9,%10")
        .arg(window->flags)
        .arg(window->showCmd)
        .arg(window->minPosition.x())
        .arg(window->minPosition.y())
        .arg(window->maxPosition.x())
        .arg(window->maxPosition.y())
        .arg(r.left)
        .arg(r.top)
        .arg(r.right)
        .arg(r.bottom);
}

} // namespace

// Each private slot is a test function that QtTest runs in turn, with init run before each one.
class TestPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every test function, so each one starts with an empty folder and no
    // placement file.
    void init();

    void saveBeforeFirstRestoreWritesNothing();
    void firstRunSavesAllKeysAndRestoresThem();
    void propertyValueForms_data();
    void propertyValueForms();
    void readsPosition_data();
    void readsPosition();
    void placementFilesFoundByFuzzingKeepTheWindowsSize();
    void formVersionBelowZeroRestoresNothing();
    void eachScreenSizeKeepsItsOwnPosition();
    void showStateAndVisibility_data();
    void showStateAndVisibility();
    void refusedSaveThrowsAndStaysUnwritten();
    void interpretsStoredTexts_data();
    void interpretsStoredTexts();
    void placementFileFollowsConfigFolder();
    void saveKeepsWhatOthersWroteMeanwhile();
    void captionIsPulledOntoAScreen_data();
    void captionIsPulledOntoAScreen();

private:
    // The placement file lives in the current test's temporary folder.
    QString filePath() const { return folder->filePath(QStringLiteral("Velotamix.INI")); }
    // Replaces the whole file with one [TForm1] section made from body, encoded in Windows-1250,
    // with a final CRLF.
    void writeSection(const QString& body);

    // Members are destroyed in reverse order of declaration, so placement goes first, then the
    // profile it was built from, and the folder last.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ProfileFile> profile;
    std::unique_ptr<Placement> placement;
};

void TestPlacement::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    profile = std::make_unique<ProfileFile>(filePath());
    placement = std::make_unique<Placement>(*profile);
}

void TestPlacement::writeSection(const QString& body) {
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // WriteOnly truncates the file, so nothing from an earlier write in the same test survives.
    file.write(cp1250::encode(QStringLiteral("[TForm1]\r\n") + body + QStringLiteral("\r\n")));
}

// With no RestorePlacement first, saving neither creates the file nor sets written().
void TestPlacement::saveBeforeFirstRestoreWritesNothing() {
    placement->SavePlacement(snapshotAt(10, 10));
    QVERIFY(!QFile::exists(filePath()));
    QVERIFY(!placement->written());
}

void TestPlacement::firstRunSavesAllKeysAndRestoresThem() {
    // No file yet: the design values stay, the position is left alone.
    const RestoredPlacement first = placement->RestorePlacement(presentWindow());
    QCOMPARE(describe(first.window), QStringLiteral("none"));
    QVERIFY(first.properties == designProperties());

    PlacementSnapshot snapshot = snapshotAt(120, 80);
    snapshot.window.flags = 2;
    valueOf(snapshot.properties, u"sButton1_Tag"_qs) = u"5"_qs;
    // The trailing blanks are cut on saving, as the expected lines below show.
    valueOf(snapshot.properties, u"sButton1_Hint"_qs) = u"Radio Čas  "_qs;
    // A value already wrapped in double quotes gets one more pair in the file.
    valueOf(snapshot.properties, u"sEditSettingsBeep_Text"_qs) =
        u"\"/home/jana/zvuky/budík.wav\""_qs;
    valueOf(snapshot.properties, u"sCheckBoxTray_Checked"_qs) = u"True"_qs;
    placement->SavePlacement(snapshot);
    QVERIFY(placement->written());

    // The exact file content. The position keys appear once for this screen and once plain,
    // MinMaxPos holds -1 when unset, ShowCmd=1 for a window that is shown, and each design hint
    // takes two lines because of its CRLF.
    const QStringList expectedLines{
        u"[TForm1]"_qs,
        u"FormVersion=0"_qs,
        u"Flags=2"_qs,
        u"ShowCmd=1"_qs,
        u"PixelsPerInch=96"_qs,
        u"MinMaxPos(1920x1080)=-1,-1,-1,-1"_qs,
        u"MinMaxPos=-1,-1,-1,-1"_qs,
        u"NormPos(1920x1080)=120,80,464,310"_qs,
        u"NormPos=120,80,464,310"_qs,
        u"Visible=0"_qs,
        u"sButton1_Tag=5"_qs,
        u"sButton2_Tag=2"_qs,
        u"sButton3_Tag=3"_qs,
        u"sButton4_Tag=4"_qs,
        u"sButton5_Tag=5"_qs,
        u"sButton6_Tag=6"_qs,
        u"sButton7_Tag=7"_qs,
        u"sButton8_Tag=8"_qs,
        u"sButton1_Hint=Radio Čas"_qs,
        u"sButton2_Hint=Pravým tlačítkem uložíte"_qs,
        u"právě hrající stanici"_qs,
        u"sButton3_Hint=Pravým tlačítkem uložíte"_qs,
        u"právě hrající stanici"_qs,
        u"sButton4_Hint=Pravým tlačítkem uložíte"_qs,
        u"právě hrající stanici"_qs,
        u"sButton5_Hint=Pravým tlačítkem uložíte"_qs,
        u"právě hrající stanici"_qs,
        u"sButton6_Hint=Pravým tlačítkem uložíte"_qs,
        u"právě hrající stanici"_qs,
        u"sButton7_Hint=Pravým tlačítkem uložíte"_qs,
        u"právě hrající stanici"_qs,
        u"sButton8_Hint=Pravým tlačítkem uložíte"_qs,
        u"právě hrající stanici"_qs,
        u"sEditSettingsBeep_Text=\"\"/home/jana/zvuky/budík.wav\"\""_qs,
        u"sCheckBoxSettingsBorder_Checked=False"_qs,
        u"sCheckBoxTray_Checked=True"_qs,
        u"sCheckBoxWinStart_Checked=False"_qs,
        u"sCheckBoxOnTop_Checked=False"_qs,
    };
    QCOMPARE(cp1250::decode(readBytes(filePath())), expectedLines.join(u"\r\n"_qs) + u"\r\n"_qs);
    // Windows-1250 on disk, not UTF-8: "Č" is the single byte 0xC8.
    QVERIFY(readBytes(filePath())
                .contains("sButton1_Hint=Radio \xC8"
                          "as\r\n"));

    // Restoring reads the file just written and leaves written() false.
    const RestoredPlacement again = placement->RestorePlacement(presentWindow());
    QVERIFY(!placement->written());
    // ShowCmd=1 on disk restores as show=0 because the present window is not visible; see the
    // visible row of readsPosition.
    QCOMPARE(describe(again.window), QStringLiteral("flags=2 show=0 min=-1,-1 max=-1,-1 "
                                                    "normal=120,80,464,310"));
    PlacementProperties expected = snapshot.properties;
    // Read back trimmed, and the multi-line design hints come back as their first line only.
    valueOf(expected, u"sButton1_Hint"_qs) = u"Radio Čas"_qs;
    for (int k = 2; k <= 8; ++k)
        valueOf(expected, QStringLiteral("sButton%1_Hint").arg(k)) = u"Pravým tlačítkem uložíte"_qs;
    QCOMPARE(again.properties.size(), expected.size());
    // Compared pair by pair, so a failure names the key whose value differs.
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(again.properties[i].first, expected[i].first);
        QCOMPARE(again.properties[i].second, expected[i].second);
    }
}

// Each row gives the value saved, the text after "key=" in the file, and what restoring returns.
void TestPlacement::propertyValueForms_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("storedLine");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("plain") << "/home/jana/zvonek.wav"
                           << "/home/jana/zvonek.wav"
                           << "/home/jana/zvonek.wav";
    // Blanks and control characters are trimmed from both ends before writing.
    QTest::newRow("blanks and control characters trimmed") << " \t/a.wav\x01 \r\n"
                                                           << "/a.wav"
                                                           << "/a.wav";
    // One pair is added on writing and one removed on reading, so the value comes back as it was
    // given.
    QTest::newRow("double-quoted gets one more pair") << "\"/a b.wav\""
                                                      << "\"\"/a b.wav\"\""
                                                      << "\"/a b.wav\"";
    QTest::newRow("single-quoted gets one more pair") << "'x'"
                                                      << "\"'x'\""
                                                      << "'x'";
    // A quote at one end only is not treated as wrapping, so nothing is added or removed.
    QTest::newRow("quote at one end only") << "\"x"
                                           << "\"x"
                                           << "\"x";
    QTest::newRow("line break") << neverStoredHint << "Pravým tlačítkem uložíte"
                                << "Pravým tlačítkem uložíte";
    // All 3000 characters are written, but a read returns at most 2047 of them.
    QTest::newRow("longer than a read returns")
        << QString(3000, u'x') << QString(3000, u'x') << QString(2047, u'x');
}

void TestPlacement::propertyValueForms() {
    QFETCH(QString, value);
    QFETCH(QString, storedLine);
    QFETCH(QString, readBack);
    const QString key = QStringLiteral("sEditSettingsBeep_Text");

    // A save before any restore writes nothing, so each row restores first.
    placement->RestorePlacement(presentWindow());
    PlacementSnapshot snapshot = snapshotAt(0, 0);
    valueOf(snapshot.properties, key) = value;
    placement->SavePlacement(snapshot);

    // The line is found by its "key=" prefix and compared from just past the '='.
    const QStringList lines = cp1250::decode(readBytes(filePath())).split(u"\r\n"_qs);
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const QString& l) { return l.startsWith(key + u'='); });
    QVERIFY(line != lines.end());
    QCOMPARE(line->mid(key.size() + 1), storedLine);

    PlacementProperties restored = placement->RestorePlacement(presentWindow()).properties;
    QCOMPARE(valueOf(restored, key), readBack);
}

// Each row writes one section, restores against the present window and compares describe's string.
void TestPlacement::readsPosition_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("presentWidth");
    QTest::addColumn<QString>("expected");

    // The present window: left 100, top 50, 344 wide (unless told), 230 high, on 1920x1080 at 96.
    QTest::newRow("key for this screen first")
        << "PixelsPerInch=96\r\nMinMaxPos(1920x1080)=1,2,3,4\r\nMinMaxPos=9,9,9,9\r\n"
           "NormPos(1920x1080)=10,20,30,40\r\nNormPos=90,90,90,90"
        << false << 344 << "flags=0 show=0 min=1,2 max=3,4 normal=10,20,354,250";
    // The 800x600 key is for another screen, so the plain keys are used: 11 + 344 = 355 and 12 +
    // 230 = 242.
    QTest::newRow("plain key when no key for this screen")
        << "MinMaxPos(800x600)=1,2,3,4\r\nMinMaxPos=5,6,7,8\r\nNormPos=11,12,0,0" << false << 344
        << "flags=0 show=0 min=5,6 max=7,8 normal=11,12,355,242";
    // An empty screen-specific NormPos falls back to the plain one, and MinMaxPos, absent, reads
    // as 0,0.
    QTest::newRow("plain key when the key for this screen is empty")
        << "NormPos(1920x1080)=\r\nNormPos=11,12,13,14" << false << 344
        << "flags=0 show=0 min=0,0 max=0,0 normal=11,12,355,242";
    // Without NormPos the normal rectangle stays the present window's, 100,50,444,280.
    QTest::newRow("stored flags") << "Flags=2\r\nMinMaxPos=1,1,1,1" << false << 344
                                  << "flags=2 show=0 min=1,1 max=1,1 normal=100,50,444,280";
    // Numbers are split at commas and spaces; missing or unreadable min/max fields read as 0,
    // while a missing NormPos top keeps the present 50, giving 7,50,351,280.
    QTest::newRow("spaces separate, missing numbers")
        << "MinMaxPos=5 , x\r\nNormPos= 7" << false << 344
        << "flags=0 show=0 min=5,0 max=0,0 normal=7,50,351,280";
    // Unreadable corner numbers keep the present corner, so the rectangle is unchanged.
    QTest::newRow("non-numeric corner keeps the present one")
        << "NormPos=a,b,c,d" << false << 344
        << "flags=0 show=0 min=0,0 max=0,0 normal=100,50,444,280";
    // Only a visible window gets its show state kept, here show=1.
    QTest::newRow("visible window keeps its show state")
        << "NormPos=10,20,30,40" << true << 344
        << "flags=0 show=1 min=0,0 max=0,0 normal=10,20,354,250";
    QTest::newRow("FormVersion not a number reads as 0")
        << "FormVersion=x\r\nNormPos=10,20,30,40" << false << 344
        << "flags=0 show=0 min=0,0 max=0,0 normal=10,20,354,250";
    // Flags and PixelsPerInch alone give no position to restore.
    QTest::newRow("no position stored") << "Flags=3\r\nPixelsPerInch=96" << false << 344 << "none";
    // A file saved at another pixel density restores no position.
    QTest::newRow("other pixels per inch")
        << "PixelsPerInch=120\r\nNormPos=10,20,30,40" << false << 344 << "none";
    QTest::newRow("FormVersion below 0")
        << "FormVersion=-1\r\nNormPos=10,20,30,40" << false << 344 << "none";
    // A present window 0 pixels wide gives no position.
    QTest::newRow("window without width") << "NormPos=10,20,30,40" << false << 0 << "none";
    // The far edges are the corner plus the window's size; past the integer
    // limit there is no place to put the window.
    QTest::newRow("left at the integer limit")
        << "NormPos=2147483647,20,0,0" << false << 344 << "none";
    QTest::newRow("top at the integer limit")
        << "NormPos=10,2147483647,0,0" << false << 344 << "none";
    // 2147483303 + 344 and 2147483417 + 230 both land exactly on 2147483647, which still fits.
    QTest::newRow("far edges just at the integer limit")
        << "NormPos=2147483303,2147483417,0,0" << false << 344
        << "flags=0 show=0 min=0,0 max=0,0 normal=2147483303,2147483417,2147483647,2147483647";
    // -2147483648 + 344 = -2147483304 and -2147483648 + 230 = -2147483418, both in range.
    QTest::newRow("corner at the lowest integer")
        << "NormPos=-2147483648,-2147483648,0,0" << false << 344
        << "flags=0 show=0 min=0,0 max=0,0 normal=-2147483648,-2147483648,-2147483304,-2147483418";
}

void TestPlacement::readsPosition() {
    QFETCH(QString, section);
    QFETCH(bool, visible);
    QFETCH(int, presentWidth);
    QFETCH(QString, expected);

    writeSection(section);
    PresentWindow present = presentWindow();
    present.visible = visible;
    present.geometry.setWidth(presentWidth);
    QCOMPARE(describe(placement->RestorePlacement(present).window), expected);
}

// For each file in the regressions folder, any restored position must span exactly the present
// window's size; the widths are taken in qint64 so the subtraction cannot overflow.
void TestPlacement::placementFilesFoundByFuzzingKeepTheWindowsSize() {
    const QDir regressions(QStringLiteral(FUZZ_CORPUS_DIR "/placement/regressions"));
    const QStringList names = regressions.entryList(QDir::Files);
    // An empty or missing folder fails the test and prints its path, instead of passing with
    // nothing checked.
    QVERIFY2(!names.isEmpty(), qPrintable(regressions.path()));
    for (const QString& name : names) {
        // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
        QFile::remove(filePath());
        QVERIFY(QFile::copy(regressions.filePath(name), filePath()));
        const PresentWindow present = presentWindow();
        const auto window = placement->RestorePlacement(present).window;
        if (!window)
            continue;
        const PlacementRect& r = window->normal;
        QVERIFY2(qint64{r.right} - r.left == present.geometry.width() &&
                     qint64{r.bottom} - r.top == present.geometry.height(),
                 qPrintable(name + u": "_qs + describe(window)));
    }
}

void TestPlacement::formVersionBelowZeroRestoresNothing() {
    // A negative FormVersion drops the properties too: the result is empty, not the design values.
    writeSection(u"FormVersion=-1\r\nsButton1_Tag=5"_qs);
    const RestoredPlacement restored = placement->RestorePlacement(presentWindow());
    QVERIFY(restored.properties.empty());
    QVERIFY(!restored.window);
}

// Each save writes both this screen's key and the plain one, so a screen without its own key gets
// the last saved position: 300,200 first, then 10,20 after the save on the smaller screen.
void TestPlacement::eachScreenSizeKeepsItsOwnPosition() {
    const QSize small(1280, 1024);
    const auto restoreOn = [&](QSize screen) {
        // section(u' ', 4) keeps describe's fifth space-separated field, the "normal=" part.
        return describe(placement->RestorePlacement(presentWindow(screen)).window).section(u' ', 4);
    };

    placement->RestorePlacement(presentWindow(fullHd));
    placement->SavePlacement(snapshotAt(300, 200, fullHd));
    QCOMPARE(restoreOn(small), QStringLiteral("normal=300,200,644,430"));

    placement->SavePlacement(snapshotAt(10, 20, small));
    QCOMPARE(restoreOn(fullHd), QStringLiteral("normal=300,200,644,430"));
    QCOMPARE(restoreOn(small), QStringLiteral("normal=10,20,354,250"));
    QCOMPARE(restoreOn(QSize(800, 600)), QStringLiteral("normal=10,20,354,250"));
}

// ShowCmd is 2 only when the application is minimised, and Visible is 1 only when the window is
// being destroyed.
void TestPlacement::showStateAndVisibility_data() {
    QTest::addColumn<bool>("applicationMinimized");
    QTest::addColumn<bool>("beingDestroyed");
    QTest::addColumn<QString>("showCmd");
    QTest::addColumn<QString>("visible");

    QTest::newRow("shown") << false << false << "1"
                           << "0";
    QTest::newRow("application minimised") << true << false << "2"
                                           << "0";
    QTest::newRow("being destroyed") << false << true << "1"
                                     << "1";
}

void TestPlacement::showStateAndVisibility() {
    QFETCH(bool, applicationMinimized);
    QFETCH(bool, beingDestroyed);
    QFETCH(QString, showCmd);
    QFETCH(QString, visible);

    placement->RestorePlacement(presentWindow());
    PlacementSnapshot snapshot = snapshotAt(0, 0);
    snapshot.applicationMinimized = applicationMinimized;
    snapshot.beingDestroyed = beingDestroyed;
    placement->SavePlacement(snapshot);

    // A second ProfileFile reads back what reached the disk.
    const ProfileFile stored(filePath());
    QCOMPARE(stored.read(u"TForm1", u"ShowCmd"), showCmd);
    QCOMPARE(stored.read(u"TForm1", u"Visible"), visible);
}

void TestPlacement::refusedSaveThrowsAndStaysUnwritten() {
    // A folder that is a regular file refuses the write even to root.
    QFile blocker(folder->filePath(u"config"_qs));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = blocker.fileName() + u"/Velotamix.INI"_qs;
    ProfileFile refusing(path);
    Placement refused(refusing);

    refused.RestorePlacement(presentWindow());
    try {
        // The refusal comes as a UserError naming the path, and written() stays false afterwards.
        refused.SavePlacement(snapshotAt(0, 0));
        QFAIL("the refused write was not reported");
    } catch (const UserError& error) {
        QCOMPARE(error.text(), u"Unable to write to "_qs + path);
    }
    QVERIFY(!refused.written());
}

void TestPlacement::interpretsStoredTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tag");
    // Each row checks tagFromText and checkedFromText on the same text.
    QTest::addColumn<int>("checked"); // -1 leaves the box unchanged

    QTest::newRow("number") << "12" << 12 << -1;
    QTest::newRow("negative number") << "-3" << -3 << -1;
    // Text that is not wholly a number gives a tag of 0.
    QTest::newRow("not a number") << "12a" << 0 << -1;
    QTest::newRow("empty") << "" << 0 << -1;
    QTest::newRow("True") << "True" << 0 << 1;
    // True and False are matched in any letter case; other texts, "-1" included, leave the check
    // state empty.
    QTest::newRow("false in any case") << "fALSE" << 0 << 0;
    QTest::newRow("yes is no check box text") << "-1" << -1 << -1;
}

void TestPlacement::interpretsStoredTexts() {
    QFETCH(QString, text);
    QFETCH(int, tag);
    QFETCH(int, checked);

    QCOMPARE(tagFromText(text), tag);
    const std::optional<bool> state = checkedFromText(text);
    QCOMPARE(state.has_value() ? int(*state) : -1, checked);
}

void TestPlacement::placementFileFollowsConfigFolder() {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    // The scope guard puts XDG_CONFIG_HOME back as it was, set or unset, even when a comparison
    // fails and returns early.
    const auto restoreEnvironment = qScopeGuard([&] {
        if (wasSet)
            qputenv("XDG_CONFIG_HOME", saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    });

    qputenv("XDG_CONFIG_HOME", "/srv/jana/nastaveni");
    QCOMPARE(placementFilePath(), u"/srv/jana/nastaveni/Velotamix.INI"_qs);
    // A relative value is ignored and the path falls back to .config under the home folder, as
    // when the variable is unset.
    qputenv("XDG_CONFIG_HOME", "relative/folder");
    QCOMPARE(placementFilePath(), QDir::homePath() + u"/.config/Velotamix.INI"_qs);
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(placementFilePath(), QDir::homePath() + u"/.config/Velotamix.INI"_qs);
}

void TestPlacement::saveKeepsWhatOthersWroteMeanwhile() {
    placement->RestorePlacement(presentWindow());
    placement->SavePlacement(snapshotAt(10, 20));
    // Another program (or the user) adds to the file while the window is up.
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::Append));
    file.write("[Other]\r\nKey=value\r\n");
    file.close();

    // The second save keeps the section another writer appended after the first save and still
    // updates NormPos to 30,40,374,270.
    placement->SavePlacement(snapshotAt(30, 40));
    const QByteArray bytes = readBytes(filePath());
    QVERIFY2(bytes.contains("\r\n[Other]\r\nKey=value\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\r\nNormPos=30,40,374,270\r\n"));
}

using Screens = QList<QRect>;

// Screens are in desktop coordinates; the window is 344 by 230 with a caption strip 22 high.
void TestPlacement::captionIsPulledOntoAScreen_data() {
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("placed");

    const QRect laptop(0, 0, 1280, 800);
    const QRect monitorRight(1280, 0, 1920, 1080);
    const QRect belowTopPanel(0, 24, 1280, 776);
    const Screens one{laptop};
    const Screens two{laptop, monitorRight};

    QTest::newRow("on screen") << one << QPoint(200, 150) << QPoint(200, 150);
    QTest::newRow("hanging off the bottom, caption on screen")
        << one << QPoint(100, 700) << QPoint(100, 700);
    // The caption's last row is 778 + 22 − 1 = 799, the screen's bottom row, so the window stays.
    QTest::newRow("caption's last row on the bottom row")
        << one << QPoint(100, 778) << QPoint(100, 778);
    // One row lower the caption is off, and the whole window is brought on: 800 − 230 = 570.
    QTest::newRow("caption one row below, brought wholly on")
        << one << QPoint(100, 779) << QPoint(100, 570);
    // The window goes to 1280 − 344 = 936 and 0, the nearest place where it fits.
    QTest::newRow("caption above the top edge") << one << QPoint(1100, -100) << QPoint(936, 0);
    QTest::newRow("off the left edge") << one << QPoint(-500, 300) << QPoint(0, 300);
    QTest::newRow("caption partly off the right edge")
        << one << QPoint(1000, 50) << QPoint(936, 50);
    // Far outside every screen it lands at the only screen's bottom-right fit, 936,570.
    QTest::newRow("far out, a monitor that is gone")
        << one << QPoint(5000, 4000) << QPoint(936, 570);
    // Coordinates near the int limits are clamped the same way, to 936,0.
    QTest::newRow("near the integer limits")
        << one << QPoint(2147483000, -2147483000) << QPoint(936, 0);
    QTest::newRow("under a top panel")
        << Screens{belowTopPanel} << QPoint(100, 0) << QPoint(100, 24);
    QTest::newRow("on the second monitor") << two << QPoint(1500, 900) << QPoint(1500, 900);
    // The caption spans 1200 to 1544: 80 pixels on the first screen and 264 on the second, so it
    // moves onto the second at x 1280.
    QTest::newRow("across both, mostly on the second")
        << two << QPoint(1200, 100) << QPoint(1280, 100);
    // It spans 1100 to 1444: 180 pixels on the first and 164 on the second, so it stays on the
    // first at 936.
    QTest::newRow("across both, mostly on the first")
        << two << QPoint(1100, 100) << QPoint(936, 100);
    QTest::newRow("below the smaller screen, nearer to it")
        << two << QPoint(300, 900) << QPoint(300, 570);
    // The larger screen is 1080 high, so the window moves up to 1080 − 230 = 850.
    QTest::newRow("below the larger screen") << two << QPoint(2000, 1200) << QPoint(2000, 850);
    QTest::newRow("a screen lower than the window, caption off it")
        << Screens{QRect(0, 0, 1024, 200)} << QPoint(10, -50) << QPoint(10, 0);
    // With no screens listed the position is returned unchanged.
    QTest::newRow("no screen at all") << Screens{} << QPoint(-900, -900) << QPoint(-900, -900);
}

void TestPlacement::captionIsPulledOntoAScreen() {
    QFETCH(Screens, screens);
    QFETCH(QPoint, stored);
    QFETCH(QPoint, placed);
    // The window's caption is its top strip, 22 pixels high, over the whole width.
    QCOMPARE(reachablePosition(stored, QSize(344, 230), QRect(0, 0, 344, 22), screens), placed);
}

// No application object is created; these tests need none.
QTEST_APPLESS_MAIN(TestPlacement)
#include "test_placement.moc"

/*
 * Checks the numbered preset buttons and their tray items against a StationSelection loaded from a
 * temporary station list. Store copies the current station's number and name into a button without
 * starting or stopping playback. CopyPresetsToTray gives the tray items their captions and Tags;
 * before that call every tray Tag is 0. Recall and RecallFromTray select the stored station, ask
 * for its stream only while the radio is on, and move the tray's check mark to that preset.
 * Presets that name no station leave the station, the stream and the marks alone.
 */
#include "calendar/TempDataFolder.h"
#include "radio/Presets.h"
#include "radio/StationList.h"

#include <QTest>

namespace {

// Five stations, so the form's default Tags 6 to 8 name no station.
const QByteArray fiveStations = "u1\r\nJedna\r\n\r\n"
                                "u2\r\nDva\r\n\r\n"
                                "u3\r\nT\xF8i\r\n\r\n"
                                "u4\r\n\xC8ty\xF8i\r\n\r\n"
                                "u5\r\nP\xECt\r\n\r\n";

// The radio with five stations; `started` lists the addresses it was asked to play.
struct Radio {
    // The signals are connected before the list is loaded, so any request made while loading is
    // recorded too.
    Radio() {
        QObject::connect(&selection, &StationSelection::streamRequested,
                         [this](const QString& url) { started << url; });
        QObject::connect(&selection, &StationSelection::currentItemChanged,
                         [this](int item) { selectedItem = item; });
        // The list lives in a temporary folder, so each Radio reads its own copy.
        folder.write("radiostations.txt", fiveStations);
        selection.LoadStationList(folder.file("radiostations.txt"));
    }

    // Declared before selection, so the folder and the recorders outlive the selection and its
    // lambdas.
    TempDataFolder folder;
    QStringList started;
    // Holds the list item index last reported by currentItemChanged.
    int selectedItem = 0;
    StationSelection selection;
};

// Returns the numbers of checked tray items in ascending order, from 1 to Presets::count.
QList<int> checkedTrayItems(const Presets& presets) {
    QList<int> checked;
    for (int k = 1; k <= Presets::count; ++k) {
        if (presets.trayItem(k).checked)
            checked << k;
    }
    return checked;
}

} // namespace

class TestPresets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before the copy a tray item shows only its number, with Tag 0 and no mark.
    void neverStoredPresetsShowTheGenericHintInTheTray() {
        Presets presets;
        QCOMPARE(presets.trayItem(4), (TrayPresetItem{"4", 0, false}));
        presets.CopyPresetsToTray();
        for (int k = 1; k <= Presets::count; ++k) {
            // A never stored button keeps its own number as its Tag, along with the hint.
            QCOMPARE(presets.button(k), (PresetButton{k, Presets::defaultHint}));
            QCOMPARE(presets.trayItem(k),
                     (TrayPresetItem{"Pravým tlačítkem uložíte\r\nprávě hrající stanici", k}));
        }
    }

    // Both rows store the same way; only the radio's state differs.
    void storingTakesTheCurrentStationRadioOnOrOff_data() {
        QTest::addColumn<bool>("radioOn");
        QTest::newRow("radio off") << false;
        QTest::newRow("radio on") << true;
    }

    void storingTakesTheCurrentStationRadioOnOrOff() {
        QFETCH(bool, radioOn);
        Radio radio;
        if (radioOn)
            radio.selection.TogglePlay();
        // Station numbers start at 1, so 5 is the last of the five stations.
        radio.selection.SelectStation(5);
        // Forgets the stream that switching on and selecting may have asked for, so only what
        // Store causes is counted.
        radio.started.clear();
        Presets presets;

        // Store returns true once the current station was taken into the preset.
        QVERIFY(presets.Store(3, radio.selection));
        QCOMPARE(presets.button(3), (PresetButton{5, "Pět"}));
        QCOMPARE(presets.trayItem(3).caption, "Pět");
        QCOMPARE(presets.trayItem(3).Tag, 5);
        // Storing neither starts nor stops anything.
        QCOMPARE(radio.started, QStringList{});
        QCOMPARE(radio.selection.RadioOn(), radioOn);
        // The other tray items follow their buttons too.
        QCOMPARE(presets.trayItem(2), (TrayPresetItem{Presets::defaultHint, 2}));
    }

    // Only a radio that is on asks for the stream. The stored station's address is "u5", whichever
    // way the preset is recalled.
    void recalling_data() {
        QTest::addColumn<bool>("fromTray");
        QTest::addColumn<bool>("radioOn");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("button, radio off") << false << false << QStringList{};
        QTest::newRow("button, radio on") << false << true << QStringList{"u5"};
        QTest::newRow("tray item, radio off") << true << false << QStringList{};
        QTest::newRow("tray item, radio on") << true << true << QStringList{"u5"};
    }

    void recalling() {
        QFETCH(bool, fromTray);
        QFETCH(bool, radioOn);
        QFETCH(QStringList, started);
        Radio radio;
        Presets presets;
        // Stores station 5 in preset 3, then moves to station 1, so the recall has something to
        // change. Item 7 is checked to show that the recall moves the mark.
        radio.selection.SelectStation(5);
        presets.Store(3, radio.selection);
        radio.selection.SelectStation(1);
        presets.CheckTrayPreset(7);
        if (radioOn)
            radio.selection.TogglePlay();
        radio.started.clear();

        QVERIFY(fromTray ? presets.RecallFromTray(3, radio.selection)
                         : presets.Recall(3, radio.selection));
        QCOMPARE(radio.selection.CurrentStation(), 5);
        // The list item index counts from 0, so station 5 is item 4.
        QCOMPARE(radio.selectedItem, 4);
        QCOMPARE(radio.started, started);
        // The recall leaves its own item as the only mark, clearing item 7.
        QCOMPARE(checkedTrayItems(presets), QList<int>{3});
    }

    // Three ways a preset can name no station: a Tag of 0 on a tray item or a button, and a Tag
    // past the list's end.
    void presetsNamingNoStationDoNothing_data() {
        QTest::addColumn<bool>("fromTray");
        QTest::addColumn<int>("preset");
        // Tray items hold 0 until the show handler copies the buttons' Tags.
        QTest::newRow("tray item before the copy") << true << 2;
        // Button 7 keeps its default Tag 7, and no seventh station exists.
        QTest::newRow("form's Tag beyond five stations") << false << 7;
        // restoreButton sets button 1's Tag to 0 while it keeps a name.
        QTest::newRow("emptied preset") << false << 1;
    }

    void presetsNamingNoStationDoNothing() {
        QFETCH(bool, fromTray);
        QFETCH(int, preset);
        Radio radio;
        // The radio is on and on station 2, so a wrong recall would show as a changed station or a
        // stream request.
        radio.selection.TogglePlay();
        radio.selection.SelectStation(2);
        radio.started.clear();
        Presets presets;
        presets.restoreButton(1, {0, "Jedna"});
        // This mark must survive each failed recall.
        presets.CheckTrayPreset(4);

        // A failed recall returns false.
        QVERIFY(!(fromTray ? presets.RecallFromTray(preset, radio.selection)
                           : presets.Recall(preset, radio.selection)));
        QCOMPARE(radio.selection.CurrentStation(), 2);
        QCOMPARE(radio.started, QStringList{});
        QCOMPARE(checkedTrayItems(presets), QList<int>{4});
    }

    // 0 and 9 leave no mark. Unlike a recall, CheckTrayPreset adds to the marks already set: 8
    // joins 2.
    void checkMarks() {
        Presets presets;
        presets.CheckTrayPreset(2);
        presets.CheckTrayPreset(0);
        presets.CheckTrayPreset(9);
        QCOMPARE(checkedTrayItems(presets), QList<int>{2});
        presets.CheckTrayPreset(8);
        QCOMPARE(checkedTrayItems(presets), (QList<int>{2, 8}));
        presets.UncheckTrayPresets();
        QCOMPARE(checkedTrayItems(presets), QList<int>{});
    }

    // An empty list gives no current station, so Store returns false and button 2 keeps its
    // defaults.
    void storingWithNoStationKeepsThePreset() {
        TempDataFolder folder;
        folder.write("radiostations.txt", "");
        StationSelection radio;
        radio.LoadStationList(folder.file("radiostations.txt"));
        Presets presets;
        QVERIFY(!presets.Store(2, radio));
        QCOMPARE(presets.button(2), (PresetButton{2, Presets::defaultHint}));
    }
};

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPresets)
#include "test_presets.moc"

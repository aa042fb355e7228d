/*
 * Tests the reading of a station list file, three lines per station (address, name, info), and the
 * rules by which StationSelection plays, steps, picks and selects stations. Each test writes a
 * file into a TempDataFolder and loads it either with StationList::Load or with
 * StationSelection::LoadStationList. LoggedSelection turns every signal of the selection into one
 * log line, so a whole sequence of reactions is checked as one list of strings in emission order.
 * UserError texts and presented messages are caught and compared as text, and the last test checks
 * the list the build writes against its source table.
 */
#include "calendar/TempDataFolder.h"
#include "core/MessagePresenter.h"
#include "core/UserError.h"
#include "radio/StationList.h"

#include <QTest>

namespace {

// Three stations; the selection tests walk through them.
const QByteArray threeStations = "u1\r\nA\r\ninfo A\r\n"
                                 "u2\r\nB\r\ninfo B\r\n"
                                 "u3\r\nC\r\ninfo C\r\n";

// A StationSelection whose panel is a log of what it was told to do.
struct LoggedSelection {
    // Every signal is connected before any load, so the "fill" line of the first LoadStationList
    // is logged too; the lambdas capture this and write into this object's log.
    LoggedSelection() {
        QObject::connect(&selection, &StationSelection::streamRequested,
                         [this](const QString& url) { log << "start " + url; });
        QObject::connect(&selection, &StationSelection::radioStopped, [this] { log << "stop"; });
        QObject::connect(&selection, &StationSelection::currentItemChanged,
                         [this](int item) { log << QStringLiteral("select %1").arg(item); });
        QObject::connect(&selection, &StationSelection::listLoaded,
                         [this](const QStringList& names) { log << "fill " + names.join(','); });
        // The line joins the button caption and the tray item caption with " / ", which is the
        // form the playing and stopped constants below expect.
        QObject::connect(&selection, &StationSelection::playCaptionsChanged,
                         [this](const PlayCaptions& captions) {
                             log << "captions " + captions.button + " / " + captions.trayItem;
                         });
        // Logged as "uncheck" because the selection test rows read this signal as clearing the
        // tray marks.
        QObject::connect(&selection, &StationSelection::pickedInSelector,
                         [this] { log << "uncheck"; });
    }

    // Declared before selection, so the log is built first and destroyed last; a signal the
    // selection emits while it is destroyed still finds the log alive.
    QStringList log;
    StationSelection selection;
};

// Full log lines for the captions signal, button text first and tray item text after the slash, as
// built in the constructor above.
const QString playing = QStringLiteral("captions II / II (zastavit rádio)");
const QString stopped = QStringLiteral("captions > / > (spustit rádio)");

// Returns the text of the UserError the action throws, or "<no error>" when it returns normally,
// so a failed QCOMPARE shows what was actually thrown; other exception types pass through.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const UserError& error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

} // namespace

class TestStationList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThreeLinesPerStation_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("infos");

        QTest::newRow("6 lines, 2 stations")
            << QByteArray("u1\r\nA\r\ni1\r\nu2\r\nB\r\ni2\r\n") << QStringList{"u1", "u2"}
            << QStringList{"A", "B"} << QStringList{"i1", "i2"};
        // Five lines: the second station has no info line, and its info is read as empty.
        QTest::newRow("5 lines: the last info is empty")
            << QByteArray("u1\r\nA\r\ni1\r\nu2\r\nB\r\n") << QStringList{"u1", "u2"}
            << QStringList{"A", "B"} << QStringList{"i1", ""};
        // Seven lines: after two whole stations, "u3" stands alone and is dropped.
        QTest::newRow("3k+1 lines: a lone address adds no station")
            << QByteArray("u1\r\nA\r\ni1\r\nu2\r\nB\r\ni2\r\nu3\r\n") << QStringList{"u1", "u2"}
            << QStringList{"A", "B"} << QStringList{"i1", "i2"};
        // The fourth, empty line is taken as the start of an unfinished station and adds nothing.
        QTest::newRow("3k+1 lines: an extra empty line at the end")
            << QByteArray("u1\r\nA\r\ni1\r\n\r\n") << QStringList{"u1"} << QStringList{"A"}
            << QStringList{"i1"};
        QTest::newRow("empty file")
            << QByteArray() << QStringList{} << QStringList{} << QStringList{};
        // A lone LF also ends a line, and the last line needs no line end.
        QTest::newRow("lone LF, no final line end")
            << QByteArray("u1\nA\ni1\r\nu2\nB\ni2") << QStringList{"u1", "u2"}
            << QStringList{"A", "B"} << QStringList{"i1", "i2"};
        // Three empty lines make a station of empty fields; an empty line neither ends the list
        // nor is skipped.
        QTest::newRow("empty lines are fields")
            << QByteArray("\r\n\r\n\r\nu2\r\nB\r\ni2\r\n") << QStringList{"", "u2"}
            << QStringList{"", "B"} << QStringList{"", "i2"};
        QTest::newRow("address kept untrimmed")
            << QByteArray(" http://x/a b \r\nA\r\n\r\n") << QStringList{" http://x/a b "}
            << QStringList{"A"} << QStringList{""};
        // The bytes are read as Windows-1250, and the expected names are given in Unicode.
        QTest::newRow("Windows-1250 letters")
            << QByteArray("u\r\n\xC8Ro Radio\x9Eurn\xE1l\r\n\x9Aum\x9A"
                          "a \xF8\xED\xE8n\xED \xBE\x9D\r\n")
            << QStringList{"u"} << QStringList{"ČRo Radiožurnál"} << QStringList{"šumša říční ľť"};
    }

    void readsThreeLinesPerStation() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, names);
        QFETCH(QStringList, infos);
        TempDataFolder folder;
        folder.write("radiostations.txt", file);
        const QString path = folder.file("radiostations.txt");

        // CountStations must agree with Load on the same file without building a list.
        QCOMPARE(CountStations(path), urls.size());
        StationList list;
        list.Load(path);
        QCOMPARE(list.StationCount(), urls.size());
        // Entry 0 stays empty so that entry n is station n.
        QCOMPARE(list.StationUrls(), QStringList{""} + urls);
        QCOMPARE(list.StationNames(), QStringList{""} + names);
        QCOMPARE(list.StationInfos(), QStringList{""} + infos);
        // The selector has no leading empty entry, so selector item i is station i + 1; this is
        // why the logs below show "select 1" for station 2.
        QCOMPARE(list.SelectorItems(), names);
    }

    // Both CountStations and LoadStationList throw "File not found" for a missing file, and the
    // failed load must leave the three stations in place and emit no signal at all.
    void missingFileKeepsTheLoadedList() {
        TempDataFolder folder;
        folder.write("radiostations.txt", threeStations);
        LoggedSelection radio;
        radio.selection.LoadStationList(folder.file("radiostations.txt"));
        radio.log.clear();

        QCOMPARE(errorOf([&] { CountStations(folder.file("none.txt")); }), "File not found");
        QCOMPARE(errorOf([&] { radio.selection.LoadStationList(folder.file("none.txt")); }),
                 "File not found");
        QCOMPARE(radio.selection.stations().StationCount(), 3);
        QCOMPARE(radio.log, QStringList{});
    }

    void oversizedListIsLoadedUpToTheBounds() {
        // Installed by the ScopedPresenter for the test's scope, so every message presented during
        // the load is recorded as text.
        struct Recorder final : messages::Presenter {
            void present(const messages::Message& message) override { texts << message.text; }
            QStringList texts;
        } boxes;
        const messages::ScopedPresenter recording(boxes);
        TempDataFolder folder;
        // 4,000 stations, 12,000 lines: 3,333 whole stations and one address
        // line lie within 10,000 lines, and the lone address adds no station.
        QByteArray stations;
        // Each station is three lines, so 4,000 give 12,000. Within 10,000 lines lie 3,333 × 3 =
        // 9,999 lines plus the address of station 3,334. At roughly 43 bytes a station the file
        // stays far below 1024 KiB, so the line bound is the one that cuts.
        for (int i = 1; i <= 4'000; ++i)
            stations +=
                QStringLiteral("http://127.0.0.1/%1\r\nStanice %1\r\ninfo\r\n").arg(i).toLatin1();
        folder.write("radiostations.txt", stations);
        LoggedSelection radio;

        radio.selection.LoadStationList(folder.file("radiostations.txt"));

        QCOMPARE(radio.selection.stations().StationCount(), 3'333);
        QCOMPARE(radio.selection.stations().StationNames().last(), "Stanice 3333");
        QCOMPARE(boxes.texts,
                 QStringList{"Soubor \"radiostations.txt\" je příliš velký. Program z něj čte "
                             "nejvýše 10000 řádků a 1024 KiB, načten byl jen jeho začátek."});

        // A list of a normal size says nothing.
        folder.write("radiostations.txt", threeStations);
        // A second load of a normal-size list must leave the message count at one.
        radio.selection.LoadStationList(folder.file("radiostations.txt"));
        QCOMPARE(radio.selection.stations().StationCount(), 3);
        QCOMPARE(boxes.texts.size(), 1);
    }

    // steps is a space-separated script of "action" or "action:number"; expectedStation is the
    // 1-based station number at the end, while "select n" log lines carry the 0-based selector
    // item.
    void selectionRules_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::addColumn<int>("expectedStation");
        QTest::addColumn<bool>("expectedRadioOn");

        // Stepping back from station 1 changes nothing and emits nothing.
        QTest::newRow("<< at station 1, radio off") << "back" << QStringList{} << 1 << false;
        QTest::newRow("<< at station 1, radio on")
            << "play back" << QStringList{"start u1", playing} << 1 << true;
        // At station 3 a further forward step emits nothing, whether the radio is on or off.
        QTest::newRow(">> at the last station, radio on")
            << "forward forward play forward"
            << QStringList{"select 1", "select 2", "start u3", playing} << 3 << true;
        QTest::newRow(">> with the radio off only moves the selection")
            << "forward" << QStringList{"select 1"} << 2 << false;
        QTest::newRow("the next play plays the moved selection")
            << "forward play" << QStringList{"select 1", "start u2", playing} << 2 << true;
        // With the radio on, each step emits the item change before the new stream request.
        QTest::newRow(">> and << with the radio on start at once")
            << "play forward back"
            << QStringList{"start u1", playing, "select 1", "start u2", "select 0", "start u1"} << 1
            << true;
        QTest::newRow("play twice switches the radio off")
            << "play play" << QStringList{"start u1", playing, "stop", stopped} << 1 << false;
        // pick:2 is selector item 2, station 3; only "uncheck" is logged, and no item change
        // because the selector itself already moved.
        QTest::newRow("picking in the selector clears the tray marks")
            << "pick:2" << QStringList{"uncheck"} << 3 << false;
        QTest::newRow("picking with the radio on starts the station")
            << "play pick:1" << QStringList{"start u1", playing, "start u2", "uncheck"} << 2
            << true;
        // Selector items run 0 to 2 here, so 3 and -1 are ignored.
        QTest::newRow("picking beyond the list does nothing")
            << "pick:3 pick:-1" << QStringList{} << 1 << false;
        QTest::newRow("selecting with the radio off")
            << "select:3" << QStringList{"select 2"} << 3 << false;
        QTest::newRow("selecting with the radio on")
            << "play select:3" << QStringList{"start u1", playing, "select 2", "start u3"} << 3
            << true;
        // SelectStation takes 1-based numbers, so 4 and 0 lie outside stations 1 to 3.
        QTest::newRow("selecting a station beyond the list does nothing")
            << "play select:4 select:0" << QStringList{"start u1", playing} << 1 << true;
        // A reminder switches the captions to playing before selecting and starting the station.
        QTest::newRow("a reminder switches the radio on with its station")
            << "remind:2" << QStringList{playing, "select 1", "start u2"} << 2 << true;
        QTest::newRow("a reminder for a station beyond the list does nothing")
            << "remind:9" << QStringList{} << 1 << false;
    }

    void selectionRules() {
        QFETCH(QString, steps);
        QFETCH(QStringList, expectedLog);
        QFETCH(int, expectedStation);
        QFETCH(bool, expectedRadioOn);
        TempDataFolder folder;
        folder.write("radiostations.txt", threeStations);
        LoggedSelection radio;
        StationSelection& selection = radio.selection;
        selection.LoadStationList(folder.file("radiostations.txt"));
        QCOMPARE(radio.log, QStringList{"fill A,B,C"});
        radio.log.clear();

        // For a step without a colon, section(':', 1) gives an empty string whose toInt is 0; the
        // number is used only by pick, select and remind.
        for (const QString& step : steps.split(' ')) {
            const QString action = step.section(':', 0, 0);
            const int number = step.section(':', 1).toInt();
            if (action == "play")
                selection.TogglePlay();
            else if (action == "back")
                selection.StepBack();
            else if (action == "forward")
                selection.StepForward();
            else if (action == "pick")
                selection.PickInSelector(number);
            else if (action == "select")
                selection.SelectStation(number);
            else if (action == "remind")
                selection.StartStation(number);
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        QCOMPARE(radio.log, expectedLog);
        QCOMPARE(selection.CurrentStation(), expectedStation);
        QCOMPARE(selection.RadioOn(), expectedRadioOn);
    }

    void reloadingAShorterListWhilePlaying() {
        TempDataFolder folder;
        folder.write("radiostations.txt", threeStations);
        LoggedSelection radio;
        StationSelection& selection = radio.selection;
        selection.LoadStationList(folder.file("radiostations.txt"));
        selection.TogglePlay();
        selection.SelectStation(3);
        radio.log.clear();

        // A restore brings back a list of one station: the playing station
        // plays on, the selectors start afresh with one item per station.
        folder.write("radiostations.txt", "v1\r\nNew\r\n\r\n");
        selection.LoadStationList(folder.file("radiostations.txt"));
        // The reload emits only the fill, with no stop and no new stream request.
        QCOMPARE(radio.log, QStringList{"fill New"});
        // Station 3 no longer exists, so the current station is 1 while the radio stays on.
        QCOMPARE(selection.CurrentStation(), 1);
        QVERIFY(selection.RadioOn());
        // SelectStation reports false for a number beyond the new list, and stepping forward from
        // the only station logs nothing.
        QVERIFY(!selection.SelectStation(3));
        selection.StepForward();
        QCOMPARE(radio.log, QStringList{"fill New"});
    }

    void emptyListPlaysNothing() {
        TempDataFolder folder;
        folder.write("radiostations.txt", "");
        LoggedSelection radio;
        StationSelection& selection = radio.selection;
        selection.LoadStationList(folder.file("radiostations.txt"));
        // An empty list still emits listLoaded, with no names after the space.
        QCOMPARE(radio.log, QStringList{"fill "});
        radio.log.clear();

        // With no stations, play and both steps emit nothing, and the radio stays off.
        selection.TogglePlay();
        selection.StepForward();
        selection.StepBack();
        QVERIFY(!selection.SelectStation(1));
        QCOMPARE(radio.log, QStringList{});
        QVERIFY(!selection.RadioOn());
    }

    // The list the build writes into the data folder holds the source table's
    // stations in order, as Windows-1250 with CR LF.
    void defaultListMatchesItsSource() {
        // STATION_SOURCE names the UTF-8 source table: tab-separated columns url, name, info, with
        // a header row that is removed below.
        QFile sourceFile(QStringLiteral(STATION_SOURCE));
        QVERIFY(sourceFile.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after the final newline, so the rows hold stations
        // only.
        QStringList rows = QString::fromUtf8(sourceFile.readAll()).split('\n', Qt::SkipEmptyParts);
        rows.removeFirst();

        const QString path = qEnvironmentVariable("VELOTAMIX_DATA_DIR") + "/radiostations.txt";
        QFile stationFile(path);
        QVERIFY2(stationFile.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = stationFile.readAll();
        // Exactly three CR LF per station, and every LF in the file belongs to a CR LF.
        QCOMPARE(bytes.count("\r\n"), 3 * rows.size());
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        // The same Windows-1250 bytes as in the parsing test must appear as a whole name line.
        QVERIFY(bytes.contains("\r\n\xC8Ro Radio\x9Eurn\xE1l\r\n"));

        StationList list;
        list.Load(path);
        QCOMPARE(list.StationCount(), rows.size());
        // Station n is compared with row n - 1 because entry 0 of each list is empty.
        for (int n = 1; n <= list.StationCount(); ++n) {
            const QStringList columns = rows[n - 1].split('\t');
            QCOMPARE(list.StationUrls()[n], columns[0]);
            QCOMPARE(list.StationNames()[n], columns[1]);
            QCOMPARE(list.StationInfos()[n], columns[2]);
        }
    }
};

QTEST_GUILESS_MAIN(TestStationList)
#include "test_stationlist.moc"

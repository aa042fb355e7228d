#include "calendar/TempDataFolder.h"
#include "core/MessagePresenter.h"
#include "reminders/EventsFile.h"
#include "reminders/ReminderSlot.h"
#include "reminders/ui/RemindersPanel.h"
#include "reminders/ui/RemindersPanelHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace reminders;

Q_DECLARE_METATYPE(reminders::Slot)

namespace {

using eventsfile::line;
using eventsfile::resetLine;
// The default header, 12 columns by 9 lines.
const QByteArray header = eventsfile::header();
// The 284-byte file for eight reset slots.
const QByteArray resetFile = eventsfile::table({});

// The reminders panel as the window holds it: the rows on sPanel_2, the
// editor on sPanel_2_Dialog with the radio's station selector on it, the
// boxes kept instead of shown.
class Window final : public RemindersPanelHost, public messages::Presenter {
public:
    // The whole window is built in the constructor. Members are initialised in declaration order,
    // so folder exists before the body writes to it.
    explicit Window(const QByteArray* events = nullptr) : shown(*this) {
        for (QFrame* frame : {&sPanel_2, &sPanel_2_Dialog})
            frame->resize(337, 205);
        sComboBoxEventRadio = new QComboBox(&sPanel_2_Dialog);
        sComboBoxEventRadio->addItems({"Radiožurnál", "Dvojka", "Vltava"});
        sComboBoxEventRadio->setGeometry(8, 96, 133, 22);
        // The file is written before the panel is made, because LoadEvents reads it during
        // construction.
        if (events)
            folder.write("events.arr", *events);
        panel = new RemindersPanel(&sPanel_2, &sPanel_2_Dialog, sComboBoxEventRadio, *this);
        // The window's creation steps.
        panel->table().setFileName(folder.file("events.arr"));
        panel->setEventsAutoSave(true);
        // The file name has to be set before LoadEvents, or loading would not find this folder's
        // events.arr.
        panel->LoadEvents();
        panel->WireEventRows();
        sPanel_2.show();
    }

    void hideTopBar() override { topBarShown = false; }
    void showTopBar() override { topBarShown = true; }
    QString chooseEventFile(int action) override {
        askedFor.append(action);
        return chosenFile;
    }
    // Boxes are collected instead of shown, so tests can check that a box appeared or that none
    // did.
    void present(const messages::Message& message) override { boxes.append(message.text); }

    // The user picks `action` in the selector of slot n.
    void pick(int n, int action) {
        QComboBox* selector = panel->row(n).action;
        selector->setCurrentIndex(action);
        // setCurrentIndex alone does not emit activated. Emitting it by hand imitates a user's
        // choice, which is what opens the editor.
        Q_EMIT selector->activated(action);
    }
    template <class Control> Control* control(const char* name) {
        auto* found = sPanel_2_Dialog.findChild<Control*>(QString::fromLatin1(name));
        // A missing control fails the test with its name, rather than crashing on a null pointer.
        if (found == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    // Visibility relative to the dialog, so a control counts as shown even while the dialog frame
    // itself is hidden.
    bool shows(QWidget* control) { return control->isVisibleTo(&sPanel_2_Dialog); }
    // Reads the file as bytes. loadingShowsTheFileOrResetValues shows that a missing file reads as
    // "<missing>".
    QByteArray file() const { return folder.read("events.arr"); }

    TempDataFolder folder;
    QFrame sPanel_2;
    QFrame sPanel_2_Dialog;
    QComboBox* sComboBoxEventRadio;
    RemindersPanel* panel;
    bool topBarShown = true;
    QString chosenFile;
    QList<int> askedFor;
    QStringList boxes;
    // Built last from this window, so the boxes it routes reach present() only while the rest of
    // the window exists.
    messages::ScopedPresenter shown;
};

// Slot 1 as the loading and cancel tests write it.
Slot messageSlot() {
    return {true, "24.12.2026", "18:00", 0, "Rozbalit dárky", "0", "", "", "", "-1", "0"};
}

} // namespace

class TestRemindersPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsStandAtTheirPlaces() {
        Window window;
        for (int n = 1; n <= slotCount; ++n) {
            const EventRow& row = window.panel->row(n);
            // Rows are 20 pixels apart, so slot 1 stands at y 40 and slot 8 at y 180.
            const int top = 20 * n + 20;
            QCOMPARE(row.onBox->pos(), QPoint(0, top));
            QCOMPARE(row.date->geometry(), QRect(21, top, 83, 19));
            QCOMPARE(row.time->geometry(), QRect(108, top, 66, 19));
            QCOMPARE(row.action->geometry(), QRect(178, top, 156, 20));
            // Each action selector carries its slot number in the "tag" property.
            QCOMPARE(row.action->property("tag").toInt(), n);
            QCOMPARE(row.action->count(), actionCount);
            QCOMPARE(row.action->itemText(5), QStringLiteral("Vypnout počítač"));
            QCOMPARE(row.date->text(), QStringLiteral("01.01.2010"));
            QCOMPARE(row.time->text(), QStringLiteral("00:00"));
        }
    }

    // A missing file, and cells that do not convert, show the reset values;
    // loading never writes the file.
    void loadingShowsTheFileOrResetValues() {
        // Slot 1 is a full message. Slot 2 has no readable enabled cell, date, time or action.
        const QByteArray events =
            header + QByteArray(12, '\x1E') +
            line({"", "-1", "24.12.2026", "18:00", "0", "Rozbalit d\xE1rky", "0", "", "", "", "-1",
                  "0"}) +
            line({"", "ano", "31.02.2026", "25:00", "7", "", "0", "", "", "", "0", "0"}) +
            resetLine.repeated(6);
        Window window(&events);
        QCOMPARE(window.panel->slot(1), messageSlot());
        // Slot 2 falls back to reset values entirely, including its readable cells.
        QCOMPARE(window.panel->slot(2), Slot{});
        // Loading with auto-save on does not rewrite even a file that holds unreadable cells.
        QCOMPARE(window.file(), events);

        Window empty;
        for (int n = 1; n <= slotCount; ++n)
            QCOMPARE(empty.panel->slot(n), Slot{});
        // No file was written, so loading alone never creates one.
        QCOMPARE(empty.file(), QByteArray("<missing>"));
    }

    void rowChangesSaveAtOnceOnlyWhileAutoSaving() {
        Window window(&resetFile);
        const EventRow& row3 = window.panel->row(3);
        row3.time->setTime(QTime(7, 30));
        QCOMPARE(window.file(),
                 header + QByteArray(12, '\x1E') + resetLine.repeated(2) +
                     line({"", "0", "01.01.2010", "07:30", "0", "", "0", "", "", "", "0", "0"}) +
                     resetLine.repeated(5));
        row3.onBox->setChecked(true);
        // Ticking the box writes "-1" as the second cell of that line.
        QVERIFY(window.file().contains(line({"", "-1", "01.01.2010", "07:30"})));
        row3.date->setDate(QDate(2026, 12, 24));
        QVERIFY(window.file().contains("-1\x1E"
                                       "24.12.2026\x1E"
                                       "07:30\x1E"));

        const QByteArray before = window.file();
        // Once auto-save is off, row changes stay in the panel and the file keeps its earlier
        // bytes.
        window.panel->setEventsAutoSave(false);
        row3.time->setTime(QTime(8, 0));
        row3.onBox->setChecked(false);
        QCOMPARE(window.file(), before);
    }

    void resetButtonMakesThe284ByteFileAndResetRows() {
        Window window;
        window.panel->row(4).onBox->setChecked(true);
        window.panel->row(4).time->setTime(QTime(6, 15));
        window.pick(4, 0);
        window.control<QLineEdit>("sEditMulti")->setText("Vstávat");
        window.control<QPushButton>("sBitBtnEventOk")->click();
        QVERIFY(window.file().contains("Vstávat") == false); // stored in Windows-1250
        QVERIFY(window.file().contains("Vst\xE1vat"));

        // The reset button lives on the rows frame, not in the editor.
        window.sPanel_2.findChild<QPushButton*>("sBitBtnResetovat")->click();
        // It rewrites the full 284-byte reset file, replacing the slot just saved.
        QCOMPARE(window.file().size(), 284);
        QCOMPARE(window.file(), resetFile);
        for (int n = 1; n <= slotCount; ++n)
            QCOMPARE(window.panel->slot(n), Slot{});
        // The reset happens with no box in between.
        QVERIFY(window.boxes.isEmpty());
    }

    void editorShowsWhatTheActionNeeds_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("textField");
        QTest::addColumn<bool>("stations");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<bool>("beep");
        QTest::newRow("message") << 0 << "Text upozornění" << true << false << false << true;
        QTest::newRow("radio") << 1 << "Radio stanice" << false << true << false << false;
        QTest::newRow("url") << 2 << "URL" << true << false << false << true;
        QTest::newRow("program") << 3 << "Umístění programu" << true << false << true << true;
        QTest::newRow("audio") << 4 << "Umístění audio souboru" << true << false << true << false;
        QTest::newRow("shutdown") << 5 << "" << false << false << false << true;
    }
    void editorShowsWhatTheActionNeeds() {
        QFETCH(int, action);
        QFETCH(QString, label);
        QFETCH(bool, textField);
        QFETCH(bool, stations);
        QFETCH(bool, browse);
        QFETCH(bool, beep);
        Window window;
        // A slot that holds a message: the editor still opens empty.
        window.panel->row(6).action->setCurrentIndex(action);
        // Only activated, which pick() emits, opens the editor.
        QVERIFY2(!window.panel->editorOpen(), "an index set by code opens nothing");
        // Leftovers are typed before the editor opens. They must be gone once pick() opens it.
        window.control<QLineEdit>("sEditMulti")->setText("zbylý text");
        window.control<QCheckBox>("sCheckBoxRepeat")->setChecked(true);

        window.pick(6, action);
        QVERIFY(window.panel->editorOpen());
        // While the editor is open, both the rows frame and the top bar are hidden.
        QVERIFY(!window.sPanel_2.isVisible());
        QVERIFY(!window.topBarShown);
        // The heading names the slot by its 1-based number.
        QCOMPARE(window.control<QLabel>("sLabel1")->text(), QStringLiteral("Připomínka č.6"));
        QCOMPARE(window.control<QLineEdit>("sEditEventName")->text(), actionName(action));
        QCOMPARE(window.control<QLabel>("sLabelMulti")->text(), label);
        QCOMPARE(window.shows(window.control<QLineEdit>("sEditMulti")), textField);
        QCOMPARE(window.shows(window.sComboBoxEventRadio), stations);
        QCOMPARE(window.shows(window.control<QPushButton>("sBitBtnLoad")), browse);
        QCOMPARE(window.shows(window.control<QCheckBox>("sCheckBoxBeep")), beep);
        QVERIFY(window.shows(window.control<QCheckBox>("sCheckBoxRepeat")));
        // Opening the editor clears the text, unticks every day and sets the station back to the
        // first entry, whatever the slot held.
        QCOMPARE(window.control<QLineEdit>("sEditMulti")->text(), QString());
        QVERIFY(!window.control<QCheckBox>("sCheckBoxRepeat")->isChecked());
        QCOMPARE(window.sComboBoxEventRadio->currentIndex(), 0);
    }

    // OK keeps only the detail of the chosen action, from whatever the slot
    // held before.
    void okStoresTheActionsDetailsAndClearsTheOthers_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("station");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<bool>("everyDay");
        QTest::addColumn<Slot>("expected");
        // Builds the expected slot 3. Date, time and switch stay as loaded, and the fields take
        // the positions of a file line.
        const auto slot = [](int action, const char* message, const char* station, const char* url,
                             const char* program, const char* audio, const char* beep,
                             const char* everyDay) {
            return Slot{true, "24.12.2026", "18:00", action, message, station,
                        url,  program,      audio,   beep,   everyDay};
        };
        QTest::newRow("empty message")
            << 0 << "" << 0 << false << false << slot(0, "", "0", "", "", "", "0", "0");
        QTest::newRow("message") << 0 << "Čas na čaj" << 2 << true << true
                                 << slot(0, "Čas na čaj", "0", "", "", "", "-1", "-1");
        // Radio drops the typed text and the beep, and keeps station index 0 as "0".
        QTest::newRow("first station")
            << 1 << "text" << 0 << true << false << slot(1, "", "0", "", "", "", "0", "0");
        QTest::newRow("third station")
            << 1 << "" << 2 << false << true << slot(1, "", "2", "", "", "", "0", "-1");
        QTest::newRow("url") << 2 << "www.seznam.cz" << 1 << true << false
                             << slot(2, "", "0", "www.seznam.cz", "", "", "-1", "0");
        QTest::newRow("program") << 3 << "/usr/bin/gnome-calculator" << 0 << false << false
                                 << slot(3, "", "0", "", "/usr/bin/gnome-calculator", "", "0", "0");
        // Audio never keeps the beep, even when it is ticked.
        QTest::newRow("audio, beep ignored")
            << 4 << "/home/jana/ráno.mp3" << 0 << true << false
            << slot(4, "", "0", "", "", "/home/jana/ráno.mp3", "0", "0");
        QTest::newRow("shutdown") << 5 << "text" << 0 << true << true
                                  << slot(5, "", "0", "", "", "", "-1", "-1");
    }
    void okStoresTheActionsDetailsAndClearsTheOthers() {
        QFETCH(int, action);
        QFETCH(QString, text);
        QFETCH(int, station);
        QFETCH(bool, beep);
        QFETCH(bool, everyDay);
        QFETCH(Slot, expected);
        // Slot 3 starts as a URL reminder, with every detail field filled and beep and every day
        // both on.
        const Slot before{true,           "24.12.2026", "18:00",       2,
                          "stará zpráva", "1",          "https://old", "/bin/old",
                          "/old.wav",     "-1",         "-1"};
        QByteArray events = header + QByteArray(12, '\x1E') + resetLine.repeated(2) +
                            line({"", "-1", "24.12.2026", "18:00", "2", "star\xE1 zpr\xE1va", "1",
                                  "https://old", "/bin/old", "/old.wav", "-1", "-1"}) +
                            resetLine.repeated(5);
        Window window(&events);
        QCOMPARE(window.panel->slot(3), before);

        // Picking opens the editor cleared, so each row sets every control it needs.
        window.pick(3, action);
        window.control<QLineEdit>("sEditMulti")->setText(text);
        window.sComboBoxEventRadio->setCurrentIndex(station);
        window.control<QCheckBox>("sCheckBoxBeep")->setChecked(beep);
        window.control<QCheckBox>("sCheckBoxRepeat")->setChecked(everyDay);
        window.control<QPushButton>("sBitBtnEventOk")->click();

        QVERIFY(!window.panel->editorOpen());
        QVERIFY(window.sPanel_2.isVisible());
        QVERIFY(window.topBarShown);
        QCOMPARE(window.panel->slot(3), expected);
        // The file holds it: a fresh panel reads the same slot back.
        QByteArray saved = window.file();
        // A fresh window loads the saved bytes. This shows the slot reached the file, not just the
        // panel.
        Window reread(&saved);
        QCOMPARE(reread.panel->slot(3), expected);
        QVERIFY(window.boxes.isEmpty());
    }

    void cancelStoresNothingButTheRowKeepsTheNewAction() {
        QByteArray events = header + QByteArray(12, '\x1E') +
                            line({"", "-1", "24.12.2026", "18:00", "0", "Rozbalit d\xE1rky", "0",
                                  "", "", "", "-1", "0"}) +
                            resetLine.repeated(7);
        Window window(&events);
        // Picks the URL action for slot 1, which opens the editor.
        window.pick(1, 2);
        window.control<QLineEdit>("sEditMulti")->setText("www.seznam.cz");
        window.control<QPushButton>("sBitBtnEventCancel")->click();
        QVERIFY(!window.panel->editorOpen());
        QVERIFY(window.topBarShown);
        // Cancel writes nothing, so the file keeps the original message line.
        QCOMPARE(window.file(), events);
        Slot expected = messageSlot();
        // The row still shows the new action, but the old message text stays in the slot.
        expected.action = 2;
        QCOMPARE(window.panel->slot(1), expected);
    }

    void browseFillsTheFieldWithTheChosenFile() {
        Window window;
        window.pick(2, 3);
        window.chosenFile = "/usr/bin/xclock";
        window.control<QPushButton>("sBitBtnLoad")->click();
        QCOMPARE(window.control<QLineEdit>("sEditMulti")->text(),
                 QStringLiteral("/usr/bin/xclock"));
        window.chosenFile.clear(); // cancelled
        window.control<QPushButton>("sBitBtnLoad")->click();
        QCOMPARE(window.control<QLineEdit>("sEditMulti")->text(),
                 QStringLiteral("/usr/bin/xclock"));
        window.control<QPushButton>("sBitBtnEventCancel")->click();
        window.pick(2, 4);
        window.control<QPushButton>("sBitBtnLoad")->click();
        // The chooser is asked with the current action each time. Here that is program twice, then
        // audio after the second pick.
        QCOMPARE(window.askedFor, (QList<int>{3, 3, 4}));
    }

    // Text Windows-1250 cannot hold is refused by name; the editor stays open
    // for the user to mend it, and nothing is saved.
    void okRefusesTextTheFileCannotHold() {
        Window window(&resetFile);
        window.pick(5, 0);
        // Cyrillic text that Windows-1250 cannot hold.
        window.control<QLineEdit>("sEditMulti")->setText("Привет");
        window.control<QPushButton>("sBitBtnEventOk")->click();
        // Exactly one box appears, naming the message field.
        QCOMPARE(window.boxes.size(), 1);
        QVERIFY2(window.boxes[0].contains("Text upozornění"), qPrintable(window.boxes[0]));
        QVERIFY(window.panel->editorOpen());
        QCOMPARE(window.file(), resetFile);
        // The refused text neither reaches the slot nor the file.
        QCOMPARE(window.panel->slot(5).messageText, QString());

        // After the text is mended in the still-open editor, OK succeeds and closes the editor.
        window.control<QLineEdit>("sEditMulti")->setText("Ahoj");
        window.control<QPushButton>("sBitBtnEventOk")->click();
        QVERIFY(!window.panel->editorOpen());
        QCOMPARE(window.panel->slot(5).messageText, QStringLiteral("Ahoj"));
    }
};

QTEST_MAIN(TestRemindersPanel)
#include "test_reminders_panel.moc"

/*
 * Tests how reminders fire in a given minute. firingOf classifies a single slot, CheckEvents walks
 * every slot and drives a host, and announcementOf builds the summary and body of the notice.
 * LoggedHost stands in for both the window and the message presenter, and it records each request
 * as one log line. Each expected log is therefore the exact order of calls that CheckEvents makes.
 * Every fired slot is wrapped in "raise" … "restore". One-time slots are switched off and saved
 * before "restore".
 */
#include "core/MessagePresenter.h"
#include "core/UserError.h"
#include "reminders/Firing.h"

#include <QTest>
#include <functional>

using namespace reminders;

Q_DECLARE_METATYPE(reminders::Slot)

namespace {

// The firing minute, 24.12.2026 18:00. Every test below compares its slots against this minute.
const QDateTime minute(QDate(2026, 12, 24), QTime(18, 0));

// everyDay has no default here, so each row has to state the exact cell text it tests.
Slot slotAt(const char* date, const char* time, const char* everyDay, int action = 0) {
    Slot slot;
    slot.enabled = true;
    slot.date = date;
    slot.time = time;
    slot.everyDay = everyDay;
    slot.action = action;
    return slot;
}

// The window and the rest of the program as a log of what firing asked of them;
// message boxes are logged too, and may run something while "open".
class LoggedHost final : public ReminderHost, public messages::Presenter {
public:
    // The eight slots, indexed from 0. The host's own methods take slot numbers from 1.
    Slots slots;
    QStringList log;
    // Runs at most once, inside the next message box. It stands in for events that arrive while a
    // box is open.
    std::function<void()> whileBoxOpen;
    bool failPrograms = false;

    // Converts CheckEvents' 1-based slot number to an array index.
    Slot slot(int n) const override { return slots[static_cast<std::size_t>(n - 1)]; }
    // Changes the stored slot, so a later CheckEvents in the same test sees it switched off.
    void switchOffAndSave(int n) override {
        slots[static_cast<std::size_t>(n - 1)].enabled = false;
        log << QStringLiteral("off+save %1").arg(n);
    }
    void raiseAboveOthers(const Slot&) override { log << "raise"; }
    void restoreStacking() override { log << "restore"; }
    void playSignalSound(int count) override { log << QStringLiteral("ring %1").arg(count); }
    void startStation(int index) override { log << QStringLiteral("station %1").arg(index); }
    void openAddress(const QString& address) override { log << "open " + address; }
    // When failPrograms is set, it throws the same UserError the program would raise. The test can
    // then check that this error becomes a box and that firing still finishes.
    void startProgram(const QString& path) override {
        if (failPrograms)
            throw UserError("Program nelze spustit");
        log << "program " + path;
    }
    void playAudioFile(const QString& path) override { log << "engine " + path; }
    void playWave(const QString& path) override { log << "wave " + path; }
    void shutDown() override { log << "shutdown"; }

    // Boxes are logged as "box caption: text", so the tests can tell ordinary notices from error
    // boxes by their caption.
    void present(const messages::Message& message) override {
        log << "box " + message.caption + ": " + message.text;
        // std::exchange clears the callback before running it. A box opened by the nested
        // CheckEvents therefore cannot start the callback a second time.
        if (whileBoxOpen)
            std::exchange(whileBoxOpen, nullptr)();
    }

private:
    // Built from this host and declared last, so it exists only while the host's other members do.
    // The boxes raised by firing reach present() above, as every expected log shows.
    messages::ScopedPresenter boxes{*this};
};

} // namespace

class TestReminderFiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firingPath_data() {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<int>("firing");

        // Firing values are compared as ints so the rows can carry them in an int column.
        const int none = int(Firing::None), once = int(Firing::OneTime),
                  daily = int(Firing::EveryDay);
        QTest::newRow("one-time, today, this minute") << slotAt("24.12.2026", "18:00", "0") << once;
        QTest::newRow("one-time, yesterday") << slotAt("23.12.2026", "18:00", "0") << none;
        QTest::newRow("one-time, next year") << slotAt("24.12.2027", "18:00", "0") << none;
        QTest::newRow("one-time, another minute") << slotAt("24.12.2026", "18:01", "0") << none;
        QTest::newRow("every day, an old date") << slotAt("01.01.2010", "18:00", "-1") << daily;
        QTest::newRow("every day, today") << slotAt("24.12.2026", "18:00", "-1") << daily;
        QTest::newRow("every day, another minute") << slotAt("24.12.2026", "17:59", "-1") << none;
        // Only the exact text "-1" counts as every day. "1", empty text, text with a leading or
        // trailing space, and "True" all fall to one-time. The date is today, yet they do not
        // fire, because one-time needs "0".
        for (const char* other : {"1", "", " 0", "-1 ", "True"})
            QTest::addRow("every-day value \"%s\" never fires", other)
                << slotAt("24.12.2026", "18:00", other) << none;
        // Even a slot that matches the minute exactly does not fire while it is switched off.
        Slot off = slotAt("24.12.2026", "18:00", "0");
        off.enabled = false;
        QTest::newRow("switched off") << off << none;
    }

    void firingPath() {
        QFETCH(Slot, slot);
        QFETCH(int, firing);
        // Seconds into the minute change nothing: the minute's texts are compared.
        QCOMPARE(int(firingOf(slot, minute)), firing);
        // 18:00:59 is still the 18:00 minute, so each row must classify the same way at both ends
        // of the minute.
        QCOMPARE(int(firingOf(slot, minute.addSecs(59))), firing);
    }

    void actions_data() {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QStringList>("log");

        // Every row is an every-day slot at 18:00 on an old date. It fires on each call and is
        // never switched off, so the log holds only the action.
        const auto with = [](int action, std::function<void(Slot&)> change) {
            Slot slot = slotAt("01.01.2010", "18:00", "-1", action);
            change(slot);
            return slot;
        };
        // Every fired slot is wrapped in raising the window and restoring its stacking.
        const auto fired = [](QStringList steps) {
            return QStringList{"raise"} + steps + QStringList{"restore"};
        };
        QTest::newRow("message") << with(0, [](Slot& s) { s.messageText = "Dárky!"; })
                                 << fired({"box Information: Dárky!"});
        // With beep "-1", a message first rings twice. Its empty text is then replaced by the
        // default text in the box.
        QTest::newRow("message rings twice first")
            << with(0, [](Slot& s) { s.beep = "-1"; })
            << fired({"ring 2", "box Information: Nebyla zadána žádná zpráva"});
        // A radio action ignores beep "-1" and starts station 2, the index taken from the cell.
        QTest::newRow("radio never rings") << with(1, [](Slot& s) {
            s.stationIndex = "2";
            s.beep = "-1";
        }) << fired({"station 2"});
        // A station index that is not a number, or is negative, starts nothing. No error box
        // appears either, and only the raise and restore remain.
        QTest::newRow("radio, index no number")
            << with(1, [](Slot& s) { s.stationIndex = "x"; }) << fired({});
        QTest::newRow("radio, negative index")
            << with(1, [](Slot& s) { s.stationIndex = "-1"; }) << fired({});
        QTest::newRow("address") << with(2, [](Slot& s) { s.url = "www.seznam.cz"; })
                                 << fired({"open www.seznam.cz"});
        QTest::newRow("no address")
            << with(2, [](Slot& s) { s.beep = "-1"; })
            << fired({"ring 2", "box Information: Nebyla zadána žádná URL"});
        QTest::newRow("program") << with(3, [](Slot& s) { s.programPath = "/usr/bin/true"; })
                                 << fired({"program /usr/bin/true"});
        QTest::newRow("no program")
            << with(3, [](Slot&) {}) << fired({"box Information: Nebyl vybrán žádný program"});
        QTest::newRow("mp3 through the engine, never a ring") << with(4, [](Slot& s) {
            s.audioPath = "/hudba/a.b.mp3";
            s.beep = "-1";
        }) << fired({"engine /hudba/a.b.mp3"});
        // The extension test is case-sensitive. Only a lower-case ".mp3" goes to the engine, and
        // ".MP3" goes to the wave player.
        QTest::newRow("MP3 through the wave player")
            << with(4, [](Slot& s) { s.audioPath = "/hudba/A.MP3"; })
            << fired({"wave /hudba/A.MP3"});
        // ".mp3" in a folder name does not count, because only the file name's own extension is
        // checked.
        QTest::newRow("no extension through the wave player")
            << with(4, [](Slot& s) { s.audioPath = "/hudba.mp3/zvonek"; })
            << fired({"wave /hudba.mp3/zvonek"});
        QTest::newRow("no audio file")
            << with(4, [](Slot&) {}) << fired({"box Information: Nebyl vybrán žádný audio soubor"});
        QTest::newRow("shutdown rings first")
            << with(5, [](Slot& s) { s.beep = "-1"; }) << fired({"ring 2", "shutdown"});
    }

    void actions() {
        QFETCH(Slot, slot);
        QFETCH(QStringList, log);
        LoggedHost host;
        // Index 3 is slot 4, so the action runs from a slot that is neither the first nor the
        // last.
        host.slots[3] = slot;

        CheckEvents(host, minute);

        QCOMPARE(host.log, log);
        QVERIFY(host.slots[3].enabled); // every day: stays on
    }

    // Slots 2, 6 and 7 fire in slot order, not in the order they were filled. Each one-time slot
    // is switched off and saved inside its own raise … restore.
    void oneTimeSlotsAreSwitchedOffAndSavedInSlotOrder() {
        LoggedHost host;
        host.slots[5] = slotAt("24.12.2026", "18:00", "0", 5);
        host.slots[1] = slotAt("24.12.2026", "18:00", "0", 0);
        host.slots[1].messageText = "první";
        host.slots[6] = slotAt("24.12.2026", "18:00", "-1", 2);
        host.slots[6].url = "https://127.0.0.1/";

        // The first run fires all three slots and switches off the two one-time slots.
        CheckEvents(host, minute);

        const QStringList expected = {"raise",      "box Information: první",
                                      "off+save 2", "restore",
                                      "raise",      "shutdown",
                                      "off+save 6", "restore",
                                      "raise",      "open https://127.0.0.1/",
                                      "restore"};
        QCOMPARE(host.log, expected);
        QVERIFY(!host.slots[1].enabled);
        QVERIFY(!host.slots[5].enabled);
        QVERIFY(host.slots[6].enabled);

        // The same minute again (a restore of a backup) fires only the every-day slot.
        host.log.clear();
        // The two one-time slots are now switched off, so a second call in the same minute fires
        // only slot 7.
        CheckEvents(host, minute);
        QCOMPARE(host.log, (QStringList{"raise", "open https://127.0.0.1/", "restore"}));
    }

    // A CheckEvents for 18:01 runs inside the first box. It fires only slot 3, because slots 1 and
    // 2 are set for 18:00. Slot 1 is switched off only after its box closes, and the outer run
    // then goes on to slot 2.
    void aLaterMinuteFiresInsideAnOpenBox() {
        LoggedHost host;
        host.slots[0] = slotAt("24.12.2026", "18:00", "0");
        host.slots[0].messageText = "v 18:00";
        host.slots[1] = slotAt("24.12.2026", "18:00", "-1");
        host.slots[1].messageText = "každý den v 18:00";
        host.slots[2] = slotAt("24.12.2026", "18:01", "0");
        host.slots[2].messageText = "v 18:01";
        // While the first box is open the clock passes into the next minute.
        host.whileBoxOpen = [&] { CheckEvents(host, minute.addSecs(60)); };

        CheckEvents(host, minute);

        const QStringList expected = {"raise", "box Information: v 18:00",
                                      // nested: only the 18:01 slot; neither 18:00 slot fires again
                                      "raise", "box Information: v 18:01", "off+save 3", "restore",
                                      // back in the first box's run
                                      "off+save 1", "restore", "raise",
                                      "box Information: každý den v 18:00", "restore"};
        QCOMPARE(host.log, expected);
    }

    // startProgram throws, and the error appears as a box with the program's own caption. The
    // one-time slot is still switched off and saved, so it will not fire again.
    void aFailedActionStillCountsAsFired() {
        LoggedHost host;
        host.failPrograms = true;
        host.slots[0] = slotAt("24.12.2026", "18:00", "0", 3);
        host.slots[0].programPath = "/nikde/program";

        CheckEvents(host, minute);

        QCOMPARE(host.log, (QStringList{"raise", "box Velotamix: Program nelze spustit",
                                        "off+save 1", "restore"}));
    }

    void announcementNamesTheMinuteTheActionAndItsDetail_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("body");
        QTest::newRow("message") << 0 << "Rozbalit dárky"
                                 << "Zobrazí upozornění: Rozbalit dárky";
        QTest::newRow("empty message") << 0 << ""
                                       << "Zobrazí upozornění: Nebyla zadána žádná zpráva";
        QTest::newRow("radio") << 1 << ""
                               << "Spustí rádio";
        QTest::newRow("url") << 2 << "www.seznam.cz"
                             << "Otevře URL: www.seznam.cz";
        QTest::newRow("program") << 3 << "/usr/bin/xclock"
                                 << "Spustí program: /usr/bin/xclock";
        QTest::newRow("audio") << 4 << "/home/jana/ráno.mp3"
                               << "Přehraje audio: /home/jana/ráno.mp3";
        QTest::newRow("shutdown") << 5 << ""
                                  << "Vypne počítač";
        // An action number outside 0–5 still gets a summary, but its body is empty.
        QTest::newRow("unknown action") << 9 << ""
                                        << "";
    }
    void announcementNamesTheMinuteTheActionAndItsDetail() {
        QFETCH(int, action);
        QFETCH(QString, detail);
        QFETCH(QString, body);
        Slot slot = slotAt("24.12.2026", "07:05", "0", action);
        // Every detail field holds the same text, so whichever field the action reads supplies the
        // detail.
        slot.messageText = slot.url = slot.programPath = slot.audioPath = detail;
        const Announcement announcement = announcementOf(slot);
        // The summary is built from the slot's time alone, whatever the action.
        QCOMPARE(announcement.summary, QStringLiteral("Připomínka v 07:05"));
        QCOMPARE(announcement.body, body);
    }
};

QTEST_GUILESS_MAIN(TestReminderFiring)
#include "test_reminder_firing.moc"

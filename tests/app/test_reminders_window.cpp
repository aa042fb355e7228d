#include "app/FormFixture.h"
#include "app/TForm1.h"
#include "reminders/EventsFile.h"
#include "reminders/ui/RemindersPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>

namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

using eventsfile::line;

// events.arr with slots 1 and 2 as given and the rest at their reset values.
QByteArray eventsFile(const QByteArray& slot1, const QByteArray& slot2 = eventsfile::resetLine) {
    return eventsfile::table({slot1, slot2});
}

// Keeps the boxes' texts and, while a box is "open", lets the test look at
// the window.
class Boxes final : public messages::Presenter {
public:
    void present(const messages::Message& message) override {
        texts << message.caption + QStringLiteral(": ") + message.text;
        if (whileOpen)
            whileOpen();
    }
    QStringList texts;
    std::function<void()> whileOpen;

private:
    messages::ScopedPresenter installed{*this};
};

// The window started on the fixture's data folder with `events` as its
// reminders, at `start`.
struct Started {
    Started(const QByteArray& events, const char* start) : clock(at(start)) {
        fixture.write(fixture.dataFolder() + QStringLiteral("events.arr"), events);
        form = std::make_unique<TForm1>(clock, fixture.dataFolder());
        showWindow(*form);
    }
    QString nearestLine() const {
        return form->findChild<QLabel*>(QStringLiteral("sLabelNearestEvent"))->text();
    }
    // The action picture shown left of the line, or -1.
    int shownPicture() const {
        int shown = -1;
        for (int k = 0; k <= 6; ++k) {
            auto* picture = form->findChild<QLabel*>(QStringLiteral("EventImage%1").arg(k));
            if (!picture->isHidden()) {
                if (shown != -1)
                    return -2;
                shown = k;
            }
        }
        return shown;
    }
    QString trayHint() const {
        return form->findChild<QSystemTrayIcon*>(QStringLiteral("CoolTrayIcon1"))->toolTip();
    }
    QByteArray events() const {
        return fixture.read(fixture.dataFolder() + QStringLiteral("events.arr"));
    }
    RemindersPanel& reminders() const { return *form->findChild<RemindersPanel*>(); }
    void tickAt(const char* time) {
        clock.set(at(time));
        form->Timer1Timer();
    }

    FormFixture fixture;
    ManualClock clock;
    std::unique_ptr<TForm1> form;
};

const QByteArray messageAt1001 =
    line({"", "-1", "11.12.2026", "10:01", "0", "Porada", "0", "", "", "", "0", "0"});

} // namespace

class TestRemindersWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Due in the minute of the start it does not fire; at its minute it fires
    // once, is switched off and saved, and the line then names nothing.
    void oneTimeReminderFiresAtItsMinuteOnly() {
        Boxes boxes;
        Started window(eventsFile(messageAt1001), "2026-12-11T10:01:20");
        QCOMPARE(window.nearestLine(), QStringLiteral("Žádná upozornění"));
        QCOMPARE(window.shownPicture(), 0);

        window.clock.set(at("2026-12-11T10:00:30"));
        window.form->hide();
        window.form->show(); // the show sequence names the next reminder
        QCOMPARE(window.nearestLine(),
                 QStringLiteral(" v 10:01 zobrazí upozornění (zbývá: 00:01)"));
        QCOMPARE(window.shownPicture(), 1);
        QVERIFY2(window.trayHint().endsWith(QStringLiteral(" - ") + window.nearestLine()),
                 qPrintable(window.trayHint()));
        window.tickAt("2026-12-11T10:00:59");
        QVERIFY(boxes.texts.isEmpty());

        window.tickAt("2026-12-11T10:01:00");
        QCOMPARE(boxes.texts, QStringList{"Information: Porada"});
        QCOMPARE(window.events(), eventsFile(line({"", "0", "11.12.2026", "10:01", "0", "Porada",
                                                   "0", "", "", "", "0", "0"})));
        QCOMPARE(window.nearestLine(), QStringLiteral("Žádná upozornění"));
        QCOMPARE(window.shownPicture(), 0);
        QVERIFY(window.trayHint().endsWith(QStringLiteral(" - Žádná upozornění")));

        window.tickAt("2026-12-11T10:01:01");
        QCOMPARE(boxes.texts.size(), 1);
    }

    // The tray hint is renewed every minute, also across midnight, with the
    // new date and the time left.
    void trayHintFollowsTheMinuteAndTheDay() {
        const QByteArray everyDay =
            line({"", "-1", "01.01.2010", "08:00", "1", "", "0", "", "", "", "0", "-1"});
        Started window(eventsFile(everyDay), "2026-12-11T23:58:30");
        QVERIFY2(window.trayHint().startsWith(QStringLiteral("Pátek 11.12.2026")),
                 qPrintable(window.trayHint()));
        QVERIFY(window.trayHint().endsWith(QStringLiteral(" v 08:00 spustí rádio (zbývá: 08:02)")));
        QCOMPARE(window.shownPicture(), 2);
        window.tickAt("2026-12-12T00:00:00");
        QVERIFY2(window.trayHint().startsWith(QStringLiteral("Sobota 12.12.2026")),
                 qPrintable(window.trayHint()));
        QVERIFY(window.trayHint().endsWith(QStringLiteral(" v 08:00 spustí rádio (zbývá: 08:01)")));
    }

    // Editing a row shows in the line when the user leaves the reminders
    // panel, not before.
    void lineChangesWhenTheUserLeavesTheRemindersPanel() {
        Started window(eventsFile(messageAt1001), "2026-12-11T09:00:10");
        QCOMPARE(window.nearestLine(),
                 QStringLiteral(" v 10:01 zobrazí upozornění (zbývá: 01:01)"));
        QTest::mouseClick(window.form->findChild<QToolButton*>(QStringLiteral("sBitBtn2")),
                          Qt::LeftButton);
        window.reminders().row(1).time->setTime(QTime(9, 30));
        window.tickAt("2026-12-11T09:00:40");
        QCOMPARE(window.nearestLine(),
                 QStringLiteral(" v 10:01 zobrazí upozornění (zbývá: 01:01)"));
        QTest::mouseClick(window.form->findChild<QToolButton*>(QStringLiteral("sBitBtn4")),
                          Qt::LeftButton);
        QCOMPARE(window.nearestLine(),
                 QStringLiteral(" v 09:30 zobrazí upozornění (zbývá: 00:30)"));
        // And the change was saved as it was made.
        QVERIFY(window.events().contains("11.12.2026\x1E"
                                         "09:30\x1E"));
    }

    // While the action runs the window is above all others; afterwards it is
    // back to what the user chose.
    void windowIsOnTopWhileTheActionRuns_data() {
        QTest::addColumn<bool>("userOnTop");
        QTest::newRow("normal stacking") << false;
        QTest::newRow("stay on top chosen") << true;
    }
    void windowIsOnTopWhileTheActionRuns() {
        QFETCH(bool, userOnTop);
        Boxes boxes;
        const QByteArray twoAtOnce = eventsFile(
            messageAt1001,
            line({"", "-1", "01.01.2010", "10:01", "0", "", "0", "", "", "", "0", "-1"}));
        Started window(twoAtOnce, "2026-12-11T10:00:30");
        // Chosen as the user chooses it, in the settings.
        window.form->sBitBtn5Click();
        window.form->findChild<QCheckBox*>(QStringLiteral("sCheckBoxOnTop"))->setChecked(userOnTop);
        window.form->findChild<QPushButton*>(QStringLiteral("sBitBtnSettingsOk"))->click();
        QCOMPARE(window.form->staysOnTop(), userOnTop);

        QList<bool> onTopWhileOpen;
        boxes.whileOpen = [&] { onTopWhileOpen << window.form->staysOnTop(); };
        window.tickAt("2026-12-11T10:01:00");
        QCOMPARE(boxes.texts,
                 (QStringList{"Information: Porada", "Information: Nebyla zadána žádná zpráva"}));
        QCOMPARE(onTopWhileOpen, (QList<bool>{true, true}));
        QCOMPARE(window.form->staysOnTop(), userOnTop);
    }
};

QTEST_MAIN(TestRemindersWindow)
#include "test_reminders_window.moc"

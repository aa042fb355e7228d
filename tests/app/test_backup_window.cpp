// Backup and restore through the real window and its real dialogs: the files
// come back byte for byte, and the window shows what they hold.
#include "app/FormFixture.h"
#include "app/TForm1.h"
#include "reminders/ui/RemindersPanel.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray sep("\x1E");

QByteArray line(const QByteArrayList& cells) {
    QByteArray bytes;
    for (const QByteArray& cell : cells)
        bytes += cell + sep;
    return bytes;
}

const QByteArray resetLine =
    line({"", "0", "01.01.2010", "00:00", "0", "", "0", "", "", "", "0", "0"});

QByteArray eventsFile(const QByteArray& slot1) {
    return QByteArray("TMWDA0001200009") + sep + QByteArray(12, '\x1E') + slot1 +
           resetLine.repeated(7);
}

const QStringList names{"radiostations.txt", "svatky.txt", "events.arr", "settings.ini"};

// The files as backed up: an every-day reminder at 10:00, today's own
// holiday, two stations. Then other files in their place.
const QMap<QString, QByteArray> backedUp{
    {"radiostations.txt",
     "http://127.0.0.1:1/a\r\nStanice A\r\na\r\nhttp://127.0.0.1:1/b\r\nStanice B\r\nb\r\n"},
    {"svatky.txt", "14.03 Narozeniny\r\n"},
    {"events.arr", eventsFile(line({"", "-1", "14.03.2025", "10:00", "0", "Porada", "0", "", "", "",
                                    "0", "-1"}))},
    {"settings.ini", "TMWDA0000200002\x1e\x1e\x1e\x1e"
                     "0\x1e"}};
const QMap<QString, QByteArray> changed{
    {"radiostations.txt", "http://127.0.0.1:1/c\r\nStanice C\r\nc\r\n"},
    {"svatky.txt", "01.05 Sv\xe1tek pr\xe1"
                   "ce\r\n"},
    {"events.arr", eventsFile(resetLine)},
    {"settings.ini", "TMWDA0000200002\x1e\x1e\x1e\x1e-1\x1e"}};

class Boxes final : public messages::Presenter {
public:
    void present(const messages::Message& message) override { texts << message.text; }
    QStringList texts;

private:
    messages::ScopedPresenter installed{*this};
};

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT

    FormFixture fixture;

    void writeFiles(const QMap<QString, QByteArray>& files) {
        for (const QString& name : names) {
            // The fixture links the built station list; the test's own goes in its place.
            QFile::remove(fixture.dataFolder() + name);
            fixture.write(fixture.dataFolder() + name, files[name]);
        }
    }

    // Clicks `button`; while the dialog named `dialogName` runs, the user
    // picks `path` in it, or cancels for an empty path.
    static void clickAndAnswer(TForm1& form, const char* button, const char* dialogName,
                               const QString& path, QString* proposed = nullptr) {
        // The dialog is made by the click; this runs once it shows.
        QTimer::singleShot(0, &form, [=, &form] {
            auto* dialog = form.findChild<QFileDialog*>(QString::fromLatin1(dialogName));
            QVERIFY(dialog);
            if (proposed)
                *proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed as the user types it: selectFile leaves a focused name field alone.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept checks the name
        });
        QTest::mouseClick(form.findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

private Q_SLOTS:
    void restoreBringsBackTheFilesAndWhatTheWindowShows() {
        const QString archive = fixture.configFolder() + QStringLiteral("/zaloha");
        ManualClock clock(QDateTime(QDate(2025, 3, 14), QTime(10, 0, 20)));
        writeFiles(backedUp);
        Boxes boxes;
        {
            TForm1 form(clock, fixture.dataFolder());
            showWindow(form);
            QString proposed;
            clickAndAnswer(form, "sBitBtnZalohovat", "SaveDialog1", QString());
            QCOMPARE(boxes.texts, QStringList());
            QVERIFY(!QFile::exists(archive));
            clickAndAnswer(form, "sBitBtnZalohovat", "SaveDialog1", archive, &proposed);
            QCOMPARE(proposed, QStringLiteral("velotam-zaloha-250314"));
            QCOMPARE(boxes.texts, QStringList{"Zálohováno souborů: 4"});
        }

        writeFiles(changed);
        boxes.texts.clear();
        TForm1 form(clock, fixture.dataFolder());
        showWindow(form);
        auto* radio = form.findChild<QComboBox*>(QStringLiteral("sComboBoxRadio"));
        auto* eventRadio = form.findChild<QComboBox*>(QStringLiteral("sComboBoxEventRadio"));
        auto* holidays = form.findChild<QListWidget*>(QStringLiteral("dsListBoxSvatky"));
        auto* svatek = form.findChild<QLabel*>(QStringLiteral("sLabelSvatek"));
        RemindersPanel& reminders = *form.findChild<RemindersPanel*>();
        QCOMPARE(itemsOf(radio), QStringList{"Stanice C"});
        QCOMPARE(svatek->text(), QStringLiteral("dnes žádný vlastní záznam"));

        clickAndAnswer(form, "sBitBtnObnovit", "OpenDialog1", QString());
        QCOMPARE(boxes.texts, QStringList());
        clickAndAnswer(form, "sBitBtnObnovit", "OpenDialog1", archive);

        // The count, then the reminder of this minute, which only the
        // restored table holds, fires.
        QCOMPARE(boxes.texts, (QStringList{"Obnoveno souborů: 4", "Porada"}));
        for (const QString& name : names)
            QVERIFY2(fixture.read(fixture.dataFolder() + name) == backedUp[name], qPrintable(name));
        QCOMPARE(itemsOf(radio), (QStringList{"Stanice A", "Stanice B"}));
        QCOMPARE(itemsOf(eventRadio), (QStringList{"Stanice A", "Stanice B"}));
        QCOMPARE(radio->currentIndex(), 0);
        QCOMPARE(eventRadio->currentIndex(), 0);
        QCOMPARE(holidays->count(), 1);
        QVERIFY2(holidays->item(0)->text().contains(QStringLiteral("Narozeniny")),
                 qPrintable(holidays->item(0)->text()));
        QCOMPARE(svatek->text(), QStringLiteral("Narozeniny"));
        QCOMPARE(reminders.slots()[0].messageText, QStringLiteral("Porada"));
        QCOMPARE(reminders.slots()[0].time, QStringLiteral("10:00"));
        QVERIFY(reminders.eventsAutoSave());
    }
};

QTEST_MAIN(TestBackupWindow)
#include "test_backup_window.moc"

// The order of the backup panel's steps, its messages, and the reminders'
// saving switched back on however a restore ends; the archive work itself is
// tested in tests/backup, the real dialogs end to end.
#include "app/BackupPanel.h"
#include "core/Clock.h"
#include "core/MessagePresenter.h"
#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for the window: every call and every message in one log.
class FakeHost final : public BackupPanelHost, public messages::Presenter {
public:
    // An empty chosen path stands for a cancelled dialog, which the cancelling test relies on.
    QString chooseBackupArchive(const QString& proposedName) override {
        log << QStringLiteral("save dialog: ") + proposedName;
        return chosen;
    }
    QString chooseArchiveToRestore() override {
        log << QStringLiteral("open dialog");
        return chosen;
    }
    void setEventsAutoSave(bool on) override {
        log << QStringLiteral("EventsAutoSave %1").arg(on ? u"on" : u"off");
    }
    void reloadRestoredFiles() override {
        log << QStringLiteral("reload");
        // The call is logged before throwing, so the log shows that a reload was attempted.
        if (reloadFails)
            throw UserError(QStringLiteral("File not found"));
    }
    void present(const messages::Message& message) override {
        // Any icon other than Information is logged as an error.
        const QString kind = message.icon == messages::Icon::Information ? QStringLiteral("info")
                                                                         : QStringLiteral("error");
        log << kind + QStringLiteral(": ") + message.text;
    }

    QString chosen;
    bool reloadFails = false;
    QStringList log;

private:
    // While the host lives, messages go to present() and land in the same log as the calls.
    messages::ScopedPresenter installed{*this};
};

struct Panel {
    Panel() {
        QDir().mkpath(data);
        // Each file holds its own name, so a later size check can tell whether the file was
        // overwritten.
        for (const char* name : {"radiostations.txt", "svatky.txt", "events.arr", "settings.ini"}) {
            QFile file(data + QLatin1String(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray("content of ") + name);
        }
    }
    QString archive() const { return folder.path() + QStringLiteral("/zaloha"); }

    QTemporaryDir folder;
    // Declared after folder, so folder.path() is ready when this initialiser runs.
    QString data = folder.path() + QStringLiteral("/data/");
    ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(23, 59, 59))};
    FakeHost host;
    QPushButton zalohovat;
    QPushButton obnovit;
    QObject owner;
    // owner is the last member, so it is destroyed first, before the host, clock and buttons that
    // were passed to the panel.
    BackupPanel* panel = new BackupPanel(&zalohovat, &obnovit, data, clock, host, &owner);
};

} // namespace

class TestBackupPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clicking the button, rather than calling the slot, also checks that the button is wired. The
    // proposed name carries the clock's day, and all four data files are counted.
    void backupProposesTheDayAndCountsTheFiles() {
        Panel p;
        p.host.chosen = p.archive();
        QTest::mouseClick(&p.zalohovat, Qt::LeftButton);
        QCOMPARE(p.host.log, (QStringList{"save dialog: velotam-zaloha-250314",
                                          "info: Zálohováno souborů: 4"}));
        QVERIFY(QFile::exists(p.archive()));
    }

    void cancellingEitherDialogChangesNothingAndSaysNothing() {
        Panel p;
        p.panel->sBitBtnZalohovatClick();
        QCOMPARE(p.host.log, QStringList{"save dialog: velotam-zaloha-250314"});
        // Only files are listed, so the data subfolder does not count: no archive was written.
        QCOMPARE(QDir(p.folder.path()).entryList(QDir::Files), QStringList());

        p.host.log.clear();
        p.panel->sBitBtnObnovitClick();
        // Saving is switched off before the open dialog and back on again even when the dialog is
        // cancelled.
        QCOMPARE(p.host.log,
                 (QStringList{"EventsAutoSave off", "open dialog", "EventsAutoSave on"}));
    }

    void restoreCountsThenReloadsWithSavingOff() {
        Panel p;
        p.host.chosen = p.archive();
        p.panel->sBitBtnZalohovatClick();
        p.host.log.clear();

        QTest::mouseClick(&p.obnovit, Qt::LeftButton);
        QCOMPARE(p.host.log,
                 (QStringList{"EventsAutoSave off", "open dialog", "info: Obnoveno souborů: 4",
                              "reload", "EventsAutoSave on"}));
    }

    void aRefusedArchiveIsNamedCountedAndReloaded() {
        Panel p;
        p.host.chosen = p.archive();
        QFile file(p.archive());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no zip");
        file.close();

        p.panel->sBitBtnObnovitClick();
        // A broken archive is reported with its path, followed by a count of 0. The reload and the
        // switch back on still follow.
        QCOMPARE(p.host.log,
                 (QStringList{"EventsAutoSave off", "open dialog",
                              QStringLiteral("error: Soubor \"%1\" není archiv ZIP, nebo není "
                                             "celý. Nic nebylo obnoveno.")
                                  .arg(p.archive()),
                              "info: Obnoveno souborů: 0", "reload", "EventsAutoSave on"}));
        // sizeof counts the string's terminating zero, hence minus 1. The refused archive left
        // events.arr as the fixture wrote it.
        QCOMPARE(QFile(p.data + QStringLiteral("events.arr")).size(),
                 qint64{sizeof "content of events.arr" - 1});
    }

    void aFailingReloadStillSwitchesSavingBackOn() {
        Panel p;
        p.host.chosen = p.archive();
        p.panel->sBitBtnZalohovatClick();
        p.host.log.clear();
        p.host.reloadFails = true;

        // The reload's exception leaves the slot, yet the log shows saving switched back on after
        // it.
        QVERIFY_THROWS_EXCEPTION(UserError, p.panel->sBitBtnObnovitClick());
        QCOMPARE(p.host.log,
                 (QStringList{"EventsAutoSave off", "open dialog", "info: Obnoveno souborů: 4",
                              "reload", "EventsAutoSave on"}));
    }
};

QTEST_MAIN(TestBackupPanel)
#include "test_backup_panel.moc"

#include "app/BackupPanel.h"

#include "backup/Backup.h"
#include "core/Clock.h"
#include "core/ErrorHandling.h"
#include "core/MessagePresenter.h"

#include <QPushButton>

namespace {

// Reminder rows the restore reloads must not be written back while it runs;
// saving switches back on however the restore ends.
class EventsAutoSaveOff {
public:
    explicit EventsAutoSaveOff(BackupPanelHost& host_) : host(host_) {
        host.setEventsAutoSave(false);
    }
    ~EventsAutoSaveOff() { host.setEventsAutoSave(true); }
    EventsAutoSaveOff(const EventsAutoSaveOff&) = delete;
    EventsAutoSaveOff& operator=(const EventsAutoSaveOff&) = delete;

private:
    BackupPanelHost& host;
};

// What went wrong first, then the count, as the operation's last word.
void tell(const backup::Report& report, const QString& countText) {
    for (const QString& problem : report.problems)
        messages::present({.text = problem});
    messages::present(
        {.text = countText + QString::number(report.count), .icon = messages::Icon::Information});
}

} // namespace

BackupPanel::BackupPanel(QPushButton* sBitBtnZalohovat, QPushButton* sBitBtnObnovit,
                         QString dataFolder_, const Clock& clock_, BackupPanelHost& host_,
                         QObject* parent)
    : QObject(parent), dataFolder(std::move(dataFolder_)), clock(clock_), host(host_) {
    connect(sBitBtnZalohovat, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnZalohovatClick(); }));
    connect(sBitBtnObnovit, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnObnovitClick(); }));
}

void BackupPanel::sBitBtnZalohovatClick() {
    const QString archive =
        host.chooseBackupArchive(backup::proposedArchiveName(clock.now().date()));
    if (archive.isEmpty())
        return;
    tell(backup::writeBackup(dataFolder, archive), QStringLiteral("Zálohováno souborů: "));
}

void BackupPanel::sBitBtnObnovitClick() {
    const EventsAutoSaveOff autoSaveOff(host);
    const QString archive = host.chooseArchiveToRestore();
    if (archive.isEmpty())
        return;
    tell(backup::restoreBackup(archive, dataFolder), QStringLiteral("Obnoveno souborů: "));
    // Whatever the count: a refused archive left the files as they were, and
    // reading them again shows them as they are.
    host.reloadRestoredFiles();
}

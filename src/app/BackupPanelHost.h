#pragma once

#include <QString>

// What the settings panel's backup and restore need of the window. The calls
// are plain calls: one that throws ends the operation at that step.
class BackupPanelHost {
public:
    virtual ~BackupPanelHost() = default;

    // The save dialog, offering `proposedName`: the path the user chose, or
    // an empty text when the user cancelled.
    virtual QString chooseBackupArchive(const QString& proposedName) = 0;
    // The open dialog: the archive the user chose, or an empty text.
    virtual QString chooseArchiveToRestore() = 0;
    // While off, reminder rows filled in by a reload are not written back.
    virtual void setEventsAutoSave(bool on) = 0;
    // Everything that depends on the restored files, in this order: the
    // station list with both selectors on the first station, the holiday
    // list, the reminders, today's line, then the reminders due in the
    // current minute fire. A failing step ends the reload there.
    virtual void reloadRestoredFiles() = 0;
};

#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The file dialogs of backup and restore, SaveDialog1 and OpenDialog1: plain
// dialogs with no filter and no default extension, so the archive is named
// exactly as the user leaves the name. Each call returns the absolute path
// the user confirmed, or an empty text when the user cancelled. Both open in
// the folder last used, at first the user's home folder.
class BackupDialogs {
public:
    // The dialogs belong to `window`, as the window's dialogs do.
    explicit BackupDialogs(QWidget* window);

    QString chooseArchiveToWrite(const QString& proposedName);
    QString chooseArchiveToRead();

    QFileDialog* saveDialog() const { return SaveDialog1; }
    QFileDialog* openDialog() const { return OpenDialog1; }

private:
    QFileDialog* SaveDialog1;
    QFileDialog* OpenDialog1;
};

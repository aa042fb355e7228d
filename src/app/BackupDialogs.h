#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The file dialogs of backup and restore, SaveDialog1 and OpenDialog1: plain
// dialogs with no filter and no default extension, so the archive is named
// exactly as the user leaves the name. Each call returns the absolute path
// the user confirmed, or an empty text when the user cancelled. Both open in
// the folder last used, at first the user's home folder. Each dialog is made
// when it is first needed: a file dialog costs the start-up dearly.
class BackupDialogs {
public:
    // The dialogs belong to `window`, as the window's dialogs do.
    explicit BackupDialogs(QWidget* owner) : window(owner) {}

    QString chooseArchiveToWrite(const QString& proposedName);
    QString chooseArchiveToRead();

private:
    QWidget* window;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
};

#pragma once

#include <QString>

class QFileDialog;
class QWidget;
class ExecutableFilesOnly;

// The file chooser OpenDialogEvent behind the "Najít" buttons of the reminder
// editor and of the settings. Each call returns the absolute path of the file
// the user confirmed, or an empty text when the user cancelled. The dialog is
// made when it is first needed: a file dialog costs the start-up dearly.
class EventFileDialog {
public:
    // The dialog belongs to `window`, as the window's dialogs do.
    explicit EventFileDialog(QWidget* owner);

    // Sound files: wav and mp3. Opens in the folder of `current` if it has one.
    QString chooseSound(const QString& current);
    // Programs: on Linux they carry no extension, so the first choice lists
    // the files that may be run, the second every file.
    QString chooseProgram(const QString& current);

    QFileDialog* dialog();

private:
    QString run(const QString& current);

    QWidget* window;
    QFileDialog* OpenDialogEvent = nullptr;
    ExecutableFilesOnly* programsOnly = nullptr;
};

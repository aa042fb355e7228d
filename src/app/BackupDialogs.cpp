/*
 * Two file dialogs, each built on first use and then kept. Each choose call builds its dialog
 * through makeDialog if it does not exist yet, then hands it to run. Run shows the dialog modally
 * and turns the confirmed choice into an absolute path.
 */
#include "app/BackupDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QFileDialog* makeDialog(QWidget* window, const char* name, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(window);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    // Saving accepts a name that does not exist yet; opening accepts only an existing file.
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    // Qt's own dialog on every desktop, as the program's other file chooser.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(QDir::home());
    return dialog;
}

QString run(QFileDialog* dialog) {
    // Cancelling, or accepting with nothing selected, gives an empty text.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog->selectedFiles().first()).absoluteFilePath();
}

} // namespace

QString BackupDialogs::chooseArchiveToWrite(const QString& proposedName) {
    if (!SaveDialog1)
        SaveDialog1 = makeDialog(window, "SaveDialog1", QFileDialog::AcceptSave);
    SaveDialog1->selectFile(proposedName);
    return run(SaveDialog1);
}

QString BackupDialogs::chooseArchiveToRead() {
    if (!OpenDialog1)
        OpenDialog1 = makeDialog(window, "OpenDialog1", QFileDialog::AcceptOpen);
    return run(OpenDialog1);
}

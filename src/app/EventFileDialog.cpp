/*
 * One file dialog, built on first use and kept, serves both sound and program choices. Each choose
 * call sets its name filters and the proxy's state, then run places the dialog in a folder and
 * shows it. The ExecutableFilesOnly proxy sits between Qt's file system model and the view, and
 * hides non-executable files only while it is active. Picking another filter inside the dialog
 * flips the proxy through filterSelected, so the list matches the chosen filter.
 */
#include "app/EventFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

const QString soundFilter = QStringLiteral("wav;mp3 (*.wav *.mp3)");
const QString programFilter = QStringLiteral("Programy (*)");
const QString anyFileFilter = QStringLiteral("Všechny soubory (*)");

} // namespace

// Lists folders and the files that may be run, while the programs' filter is
// chosen; everything otherwise.
class ExecutableFilesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setActive(bool on) {
        // Refiltering only on a real change spares the view a rebuild on each repeated call.
        if (active == on)
            return;
        active = on;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!active)
            return true;
        // When the source model is not a QFileSystemModel there is no file to test, so the row is
        // shown.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr)
            return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        return file.isDir() || file.isExecutable();
    }

private:
    bool active = false;
};

EventFileDialog::EventFileDialog(QWidget* owner) : window(owner) {}

QFileDialog* EventFileDialog::dialog() {
    if (OpenDialogEvent)
        return OpenDialogEvent;
    OpenDialogEvent = new QFileDialog(window);
    programsOnly = new ExecutableFilesOnly(OpenDialogEvent);
    OpenDialogEvent->setObjectName(QStringLiteral("OpenDialogEvent"));
    OpenDialogEvent->setFileMode(QFileDialog::ExistingFile);
    // The desktop's own dialog would ignore the programs' filter.
    OpenDialogEvent->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialogEvent->setProxyModel(programsOnly);
    QObject::connect(
        OpenDialogEvent, &QFileDialog::filterSelected, programsOnly,
        [this](const QString& filter) { programsOnly->setActive(filter == programFilter); });
    return OpenDialogEvent;
}

QString EventFileDialog::chooseSound(const QString& current) {
    dialog()->setNameFilters({soundFilter});
    // A proxy left active by an earlier program choice would hide sound files, so it is switched
    // off.
    programsOnly->setActive(false);
    return run(current);
}

QString EventFileDialog::chooseProgram(const QString& current) {
    dialog()->setNameFilters({programFilter, anyFileFilter});
    OpenDialogEvent->selectNameFilter(programFilter);
    programsOnly->setActive(true);
    return run(current);
}

QString EventFileDialog::run(const QString& current) {
    const QFileInfo file(current);
    // With no current path, or when its folder no longer exists, the dialog stays in the folder it
    // last showed.
    if (!current.isEmpty() && file.dir().exists())
        OpenDialogEvent->setDirectory(file.dir());
    if (OpenDialogEvent->exec() != QDialog::Accepted || OpenDialogEvent->selectedFiles().isEmpty())
        return {};
    return QFileInfo(OpenDialogEvent->selectedFiles().first()).absoluteFilePath();
}

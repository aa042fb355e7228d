/*
 * Decides where the user's files and the shipped files live, and seeds a separate user folder for
 * a first start. chooseDataFolders picks the folders from where the executable lies;
 * prepareUserFolder then creates the user folder and writes in the shipped station list and an
 * empty holiday list, each only when absent, through saveAtomically.
 */
#include "core/DataFolders.h"

#include "core/AtomicSave.h"
#include "core/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// Adds a trailing slash only when missing, so names can be appended directly; an empty string
// becomes "/".
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Puts `bytes` in as `name` unless the user folder has such a file already.
std::optional<QString> provide(const QString& userFolder, const QString& name,
                               const QByteArray& bytes) {
    const QString path = userFolder + name;
    // An existing file, even an empty one, is kept and nothing is written.
    if (QFileInfo::exists(path))
        return std::nullopt;
    if (auto failure = saveAtomically(path, bytes))
        return QStringLiteral("%1: %2").arg(path, *failure);
    return std::nullopt;
}

} // namespace

DataFolders DataFolders::beside(const QString& folder) {
    const QString withEnd = withSlash(folder);
    // All three paths lie in one folder, so separate() is false for the result.
    return {withEnd, withEnd, withEnd + QStringLiteral("velotamix")};
}

bool folderWritable(const QString& folder) {
    // access() also says no for a read-only file system, which the
    // permission bits do not show.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString userDataFolder() {
    return dataHome() + QStringLiteral("/velotamix/");
}

DataFolders chooseDataFolders(const QString& executable, const QString& shareFromExecutable,
                              const std::function<bool(const QString&)>& writable) {
    const QFileInfo program(executable);
    const QString besideProgram = withSlash(program.absolutePath());
    // With the shipped files beside the executable, a writable folder keeps the user's files there
    // too; otherwise they go to the data folder.
    if (QFileInfo::exists(besideProgram + shippedFileSign)) {
        if (writable(besideProgram))
            return {besideProgram, besideProgram, program.absoluteFilePath()};
        return {userDataFolder(), besideProgram, program.absoluteFilePath()};
    }
    // For example "/usr/bin/" with "../share/velotamix" cleans to "/usr/share/velotamix/".
    const QString shipped = withSlash(QDir::cleanPath(besideProgram + shareFromExecutable));
    return {userDataFolder(), shipped, program.absoluteFilePath()};
}

std::optional<QString> prepareUserFolder(const DataFolders& folders) {
    if (!folders.separate())
        return std::nullopt;
    if (!QDir().mkpath(folders.user))
        return folders.user + QStringLiteral(": the folder cannot be created");
    const QString stations = QStringLiteral("radiostations.txt");
    // The shipped station list is opened only when the user has none of their own.
    if (!QFileInfo::exists(folders.user + stations)) {
        QFile shipped(folders.shipped + stations);
        if (!shipped.open(QIODevice::ReadOnly))
            return shipped.fileName() + QStringLiteral(": ") + shipped.errorString();
        if (auto failure = provide(folders.user, stations, shipped.readAll()))
            return failure;
    }
    return provide(folders.user, QStringLiteral("svatky.txt"), QByteArray());
}

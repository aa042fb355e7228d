#include "core/AtomicSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int randomLetters = 6;

QByteArray randomSuffix() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(randomLetters, '\0');
    for (char& letter : suffix)
        letter = letters[QRandomGenerator::global()->bounded(int{sizeof letters - 1})];
    return suffix;
}

// The file a save replaces: the path itself, or where its symbolic link points.
QString savedFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        if (const QString target = info.canonicalFilePath(); !target.isEmpty())
            return target;
    }
    return path;
}

// The temporary file of one save: removed again unless it became the file.
class TemporaryFile {
public:
    // Creates it beside `target` with mode 0666 less the umask, as a new file
    // gets; false with errno set when the folder does not let it.
    bool create(const QByteArray& target) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = target + QByteArray(unfinishedSaveMarker.data(), unfinishedSaveMarker.size()) +
                   randomSuffix();
            descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor >= 0 || errno != EEXIST)
                return descriptor >= 0;
        }
        return false;
    }

    ~TemporaryFile() {
        const int savedErrno = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        if (!renamed && !name.isEmpty())
            ::unlink(name.constData());
        errno = savedErrno;
    }

    bool writeAll(const QByteArray& bytes) {
        const char* next = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(descriptor, next, static_cast<size_t>(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            next += written;
            left -= written;
        }
        return true;
    }

    // Gives the new file the old one's permissions, as far as it may.
    void takePermissionsOf(const QByteArray& target) {
        struct stat old {};
        if (::stat(target.constData(), &old) == 0)
            ::fchmod(descriptor, old.st_mode & 07777);
    }

    // Every byte on the disk, then the file closed: a failure of either is
    // the failure of the save (a network folder may report it only here).
    bool finish() {
        const bool synced = ::fsync(descriptor) == 0;
        const int savedErrno = errno;
        const bool closed = ::close(descriptor) == 0;
        descriptor = -1;
        if (!synced)
            errno = savedErrno;
        return synced && closed;
    }

    bool renameTo(const QByteArray& target) {
        renamed = ::rename(name.constData(), target.constData()) == 0;
        return renamed;
    }

private:
    QByteArray name;
    int descriptor = -1;
    bool renamed = false;
};

// Makes the rename itself last across a power cut. A folder that cannot be
// synced (some network file systems) still has the complete file.
void syncFolderOf(const QByteArray& target) {
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

std::optional<QString> saveAtomically(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(savedFile(path));
    TemporaryFile file;
    if (!file.create(target))
        return qt_error_string(errno);
    file.takePermissionsOf(target);
    if (!file.writeAll(bytes) || !file.finish() || !file.renameTo(target))
        return qt_error_string(errno);
    syncFolderOf(target);
    return std::nullopt;
}

QStringList removeUnfinishedSaves(const QString& folder) {
    static const QRegularExpression unfinished(
        QStringLiteral("^.+%1[A-Za-z0-9]{%2}$")
            .arg(QRegularExpression::escape(unfinishedSaveMarker))
            .arg(randomLetters));
    QDir dir(folder);
    QStringList removed;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (unfinished.match(name).hasMatch() && dir.remove(name))
            removed.append(name);
    }
    return removed;
}

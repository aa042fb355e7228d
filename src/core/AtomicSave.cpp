#include "core/AtomicSave.h"

#include <QSaveFile>
#include <cerrno>

std::optional<QString> saveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Qt reports a write cut short by a full disk or a file-size limit as
    // "Unknown error"; errno, which the failing call set, says why.
    errno = 0;
    // commit() alone does not notice a failure of its own final flush and
    // would put the cut-short file in place, so the flush is checked first.
    // Uncommitted, QSaveFile drops its temporary file when it goes out of scope.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return errno != 0 ? qt_error_string(errno) : file.errorString();
    return std::nullopt;
}

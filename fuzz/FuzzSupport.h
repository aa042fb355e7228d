#pragma once

// What the fuzz targets share: the check that stops a run at a broken
// promise, and the file a target's input is written to when the code under
// test reads a file by its path, as the program does.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzing {

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

// A folder of its own in memory where there is one (/dev/shm), so that writing
// each input costs little; the program's own file name inside it.
class InputFolder {
public:
    InputFolder()
        : folder(QDir(QStringLiteral("/dev/shm")).exists()
                     ? QStringLiteral("/dev/shm/velotamix-fuzz-XXXXXX")
                     : QDir::tempPath() + QStringLiteral("/velotamix-fuzz-XXXXXX")) {
        require(folder.isValid());
    }

    QString path() const { return folder.path() + u'/'; }
    QString file(const QString& name) const { return folder.filePath(name); }

    // Replaces the file `name` with the input, byte for byte.
    QString write(const QString& name, const std::uint8_t* data, std::size_t size) const {
        const QString path = file(name);
        QFile out(path);
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                static_cast<qint64>(size));
        return path;
    }

private:
    QTemporaryDir folder;
};

} // namespace fuzzing

/*
 * Gives a test its own temporary directory, removed with the object; write stores bytes exactly
 * and throws when it cannot, while read returns the text "<missing>" for a file it cannot open.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

// A throwaway data folder holding the files a test gives it, byte for byte.
class TempDataFolder {
public:
    // Ends with a slash, the form the tests pass on as the data folder.
    QString path() const { return dir.path() + u'/'; }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile out(file(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write test file");
    }

    QByteArray read(const QString& name) const {
        QFile in(file(name));
        if (!in.open(QIODevice::ReadOnly))
            return "<missing>";
        return in.readAll();
    }

private:
    QTemporaryDir dir;
};

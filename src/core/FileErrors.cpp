/*
 * Builds the messages for files that cannot be used, with paths shown in native separators.
 */
#include "core/FileErrors.h"

#include <QDir>
#include <QFile>

void openForReading(QFile& file) {
    // Existence is checked first, so a missing file and a refused one get different messages.
    if (!file.exists())
        throw UserError(QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("File access denied"));
}

UserError cannotOpenFile(const QString& path, const QString& reason) {
    return UserError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

UserError cannotCreateFile(const QString& path, const QString& reason) {
    return UserError(QStringLiteral("Cannot create file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(path), reason));
}

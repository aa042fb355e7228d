/*
 * Resolves the XDG configuration and data folders from the environment, falling back to a folder
 * under home.
 */
#include "core/ConfigFolder.h"

#include <QDir>

namespace {

QString baseFolder(const char* variable, const QString& defaultUnderHome) {
    const QString folder = qEnvironmentVariable(variable);
    // An empty or relative value falls back; the default path has no trailing slash.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return QDir::homePath() + defaultUnderHome;
    return folder;
}

} // namespace

QString configFolder() {
    return baseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString dataHome() {
    return baseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

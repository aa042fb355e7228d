#pragma once

#include "backup/ZipArchive.h"

#include <QString>

// What backup and restore tell the user when something goes wrong, in Czech.
// Paths are shown as given.
namespace backup::texts {

QString refused(const QString& archive, Refusal refusal, const QString& entry);
QString archiveTooLarge(const QString& archive);
QString archiveUnreadable(const QString& archive, const QString& reason);
QString notRestored(const QString& file, const QString& reason);

QString fileUnreadable(const QString& file, const QString& reason);
QString fileTooLarge(const QString& file);
QString archiveNotSaved(const QString& archive, const QString& reason);

} // namespace backup::texts

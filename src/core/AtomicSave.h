#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Saves `bytes` as the file at `path` so that the file is always either the
// old one or the complete new one: the bytes go to a temporary file beside it,
// which replaces the old file only once every byte has reached the disk. A
// failed save leaves the old file as it was and no temporary file behind.
//
// Returns why the save failed, in the system's words ("File too large", "Not a
// directory", ...), or nothing when the file is saved. Each caller turns the
// reason into its own message. The folder is not created.
[[nodiscard]] std::optional<QString> saveAtomically(const QString& path, const QByteArray& bytes);

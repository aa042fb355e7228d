#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Saves `bytes` as the file at `path` so that the file is always either the
// old one or the complete new one: the bytes go to a temporary file beside it,
// which replaces the old file only once every byte has reached the disk. A
// failed save leaves the old file as it was and no temporary file behind. The
// new file keeps the old one's permissions; a symbolic link is followed, so the
// file it points to is replaced and the link stays.
//
// Returns why the save failed, in the system's words ("File too large", "Not a
// directory", ...), or nothing when the file is saved. Each caller turns the
// reason into its own message. The folder is not created.
[[nodiscard]] std::optional<QString> saveAtomically(const QString& path, const QByteArray& bytes);

// The temporary file's name is the file's own name, this marker and six random
// letters or digits ("svatky.txt.velotamix-x3Fq9Z"), so that a copy left by a
// save the system cut short (a kill, a power cut) is never mistaken for a file
// of the user's.
inline constexpr QLatin1StringView unfinishedSaveMarker{".velotamix-"};

// Removes from `folder` the temporary copies that interrupted saves left
// there; returns the names removed. Run at start, before anything is saved.
QStringList removeUnfinishedSaves(const QString& folder);

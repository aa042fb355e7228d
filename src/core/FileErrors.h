#pragma once

#include "core/UserError.h"

#include <QString>

class QFile;

// The messages the user gets when a file the program needs cannot be used,
// the same wherever the file is read or written.

// Opens `file` for reading, or throws UserError "File not found" when there is
// no such file and "File access denied" when the system refuses it.
void openForReading(QFile& file);

// "Cannot open file "path". reason" and "Cannot create file "path". reason".
UserError cannotOpenFile(const QString& path, const QString& reason);
UserError cannotCreateFile(const QString& path, const QString& reason);

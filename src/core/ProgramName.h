#pragma once

#include <QString>

// The program's name as the user sees it: the application name, the caption of
// a message box without one of its own, the autostart entry, the sound server's
// list of playing programs.
inline const QString programName = QStringLiteral("Velotamix");

#pragma once

#include <QString>

// The program's name as the user sees it: the application name, the titles of
// its message boxes, its autostart entry.
inline const QString programName = QStringLiteral("Velotamix");

#pragma once

#include <QString>

// The sizes the application icon is drawn at for the desktop's icon theme.
inline constexpr int appIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes the application icon as an icon theme lays it out under `folder`:
// "<n>x<n>/apps/<name>.png" for every size above and the scalable
// "scalable/apps/<name>.svg". Returns an empty string on success, otherwise
// what went wrong.
QString writeAppIcons(const QString& folder, const QString& name);

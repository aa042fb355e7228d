#pragma once

#include <QString>

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when that
// is unset or relative (a relative value is to be ignored, like an unset one).
// Looked up anew at every call.
QString configFolder();

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share when that is
// unset or relative, under the same rule.
QString dataHome();

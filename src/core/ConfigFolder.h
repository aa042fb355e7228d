#pragma once

#include <QString>

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when that
// is unset or relative (a relative value is to be ignored, like an unset one).
// Looked up anew at every call.
QString configFolder();

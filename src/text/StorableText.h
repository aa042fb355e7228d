#pragma once

#include <QString>

namespace cp1250 {

// Refuses text that a Windows-1250 file cannot hold: storing it would silently
// turn those characters into '?'. Throws UserError "<what> obsahuje znaky,
// které nelze uložit do souboru <fileName>: <characters>", naming each such
// character once, in the order they first appear, separated by spaces.
void requireStorable(const QString& text, const QString& what, const QString& fileName);

} // namespace cp1250

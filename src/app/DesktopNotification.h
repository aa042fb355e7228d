#pragma once

#include <QString>

// A notification in the desktop's notification area, for what the user must
// not miss while the window is out of sight. Sent without waiting for an
// answer; a desktop without a notification server simply shows none.
namespace desktop {

void notify(const QString& summary, const QString& body);

} // namespace desktop

#include "core/DisplayPlatform.h"

SessionDisplay SessionDisplay::current() {
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"),
            qgetenv("DISPLAY")};
}

bool runOnXWayland(const SessionDisplay& session) {
    if (!session.qtPlatform.isEmpty() || session.x11Display.isEmpty())
        return false;
    // The session type is the login manager's word; a Wayland socket alone
    // counts only where the session does not say.
    if (!session.sessionType.isEmpty())
        return session.sessionType == "wayland";
    return !session.waylandDisplay.isEmpty();
}

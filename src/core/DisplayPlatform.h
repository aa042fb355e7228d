#pragma once

#include <QByteArray>

// What the session says about the display, from its environment.
struct SessionDisplay {
    QByteArray qtPlatform;     // QT_QPA_PLATFORM: the user's own choice
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray x11Display;     // DISPLAY

    static SessionDisplay current();
};

// On a Wayland session the program runs as an X11 client through XWayland:
// Wayland lets no client place its window, keep it on top or raise it, so the
// placement file, "Zůstat na vrcholu" and a second start's restore would do
// nothing there. True when the program should ask Qt for "xcb": the session is
// Wayland, an X server is offered, and the user has chosen no platform.
bool runOnXWayland(const SessionDisplay& session);

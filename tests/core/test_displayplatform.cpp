/*
 * Table-driven check of runOnXWayland: each row packs the four session variables into a
 * SessionDisplay, along with whether the program should move itself onto XWayland. The rows expect
 * true only where no platform is chosen, a Wayland socket exists, DISPLAY is set and the session
 * type is not x11.
 */
#include "core/DisplayPlatform.h"

#include <QTest>

// Lets SessionDisplay travel through QTest's data columns, which hold their values as QVariant.
Q_DECLARE_METATYPE(SessionDisplay)

class TestDisplayPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void waylandSessionsRunThroughXWayland_data();
    void waylandSessionsRunThroughXWayland();
};

void TestDisplayPlatform::waylandSessionsRunThroughXWayland_data() {
    QTest::addColumn<SessionDisplay>("session");
    QTest::addColumn<bool>("xwayland");
    // QT_QPA_PLATFORM, XDG_SESSION_TYPE, WAYLAND_DISPLAY, DISPLAY
    const auto row = [](const char* name, SessionDisplay session, bool xwayland) {
        QTest::newRow(name) << session << xwayland;
    };
    // Each initializer list fills SessionDisplay in the order named in the comment above:
    // platform, session type, Wayland socket, X display.
    row("Wayland session with XWayland", {"", "wayland", "wayland-0", ":0"}, true);
    row("Wayland socket, session type unknown", {"", "", "wayland-0", ":0"}, true);
    row("user chose Wayland", {"wayland", "wayland", "wayland-0", ":0"}, false);
    row("user chose X11 already", {"xcb", "wayland", "wayland-0", ":0"}, false);
    row("no X server offered", {"", "wayland", "wayland-0", ""}, false);
    row("X11 session", {"", "x11", "", ":0"}, false);
    // A Wayland socket inside an X11 session must not move the program off X11.
    row("X11 session with a nested Wayland socket", {"", "x11", "wayland-1", ":0"}, false);
    row("nothing said", {"", "", "", ":0"}, false);
}

void TestDisplayPlatform::waylandSessionsRunThroughXWayland() {
    QFETCH(SessionDisplay, session);
    QFETCH(bool, xwayland);

    QCOMPARE(runOnXWayland(session), xwayland);
}

QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "test_displayplatform.moc"

"""Events sent to a window through libX11, as a window manager sends them."""

import ctypes
import ctypes.util

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")

CONFIGURE_NOTIFY = 22
STRUCTURE_NOTIFY_MASK = 1 << 17


class _ConfigureEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("configure", _ConfigureEvent), ("pad", ctypes.c_long * 24)]


_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.POINTER(_Event)]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


def send_configure_notify(display, window, x, y, width, height):
    """Tells WINDOW that it now stands at X, Y with the given size, whether or
    not it does: the synthetic ConfigureNotify a window manager sends after
    moving a window's frame, which clients take at its word."""
    connection = _x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display " + display)
    try:
        event = _Event()
        event.configure.type = CONFIGURE_NOTIFY
        event.configure.send_event = 1
        event.configure.event = window
        event.configure.window = window
        event.configure.x, event.configure.y = x, y
        event.configure.width, event.configure.height = width, height
        if not _x11.XSendEvent(connection, window, 0, STRUCTURE_NOTIFY_MASK, ctypes.byref(event)):
            raise RuntimeError("the X server refused the event")
        _x11.XSync(connection, 0)
    finally:
        _x11.XCloseDisplay(connection)

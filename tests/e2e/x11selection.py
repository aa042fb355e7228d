"""Who owns an X selection, asked of the X server through libX11.

A selection such as the notification area's _NET_SYSTEM_TRAY_S0 is not a
property of any window, so xprop cannot see it; XGetSelectionOwner can.
"""

import ctypes
import ctypes.util

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XGetSelectionOwner.restype = ctypes.c_ulong


def selection_owner(display, name):
    """The window owning selection NAME on DISPLAY, or 0 if none does.

    "{screen}" in NAME stands for the display's default screen number.
    """
    connection = _x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display " + display)
    try:
        name = name.format(screen=_x11.XDefaultScreen(connection))
        return _x11.XGetSelectionOwner(connection, _x11.XInternAtom(connection, name.encode(), 0))
    finally:
        _x11.XCloseDisplay(connection)

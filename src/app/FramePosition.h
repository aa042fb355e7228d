#pragma once

#include <QPoint>

#include <optional>

class QWidget;

// Where the window really is: the top-left corner of its outermost frame, as
// the X server has it now. Qt's own idea of a top-level window's position
// follows the configure notifications it has handled and can be left behind:
// under openbox, after a start that moved the window to its stored place, Qt
// sometimes kept (0, 0) while the window stood where it belonged, and that was
// what leaving stored. Empty off X11, before the window has a native window,
// or when the server cannot be asked (the display is gone).
std::optional<QPoint> framePositionOnServer(const QWidget& window);

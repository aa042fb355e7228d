#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes so that the user can take hold of its caption. A stored
// corner is kept when the whole caption lies on one screen; otherwise the
// window is moved the shortest way onto the screen it overlaps most (the
// nearest one when it overlaps none) until its caption lies wholly on it. The
// rest of the window may hang off the bottom edge, as the user may have left it.
//
// `caption` is the caption's rectangle within the window; `screens` are the
// screens' available areas, the primary first (it wins a tie). With no screen
// at all the stored corner is kept.
QPoint reachablePosition(QPoint stored, QSize window, QRect caption, const QList<QRect>& screens);

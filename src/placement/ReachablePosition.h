#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes so that the user can take hold of its caption. A stored
// corner is kept when the whole caption lies on one screen, even if the rest
// of the window hangs off an edge, as the user may have left it. Otherwise the
// window is moved the shortest way onto the screen it overlaps most (the
// nearest one when it overlaps none) until it lies wholly on it, or, on a
// screen too small for it, until its caption does.
//
// `caption` is the caption's rectangle within the window; `screens` are the
// screens' available areas, the primary first (it wins a tie). With no screen
// at all the stored corner is kept.
QPoint reachablePosition(QPoint stored, QSize window, QRect caption, const QList<QRect>& screens);

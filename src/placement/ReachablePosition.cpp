#include "placement/ReachablePosition.h"

#include <algorithm>
#include <limits>

namespace {

qint64 overlapArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64{common.width()} * common.height();
}

// How far apart two rectangles are along the axes; 0 when they touch or overlap.
qint64 gap(const QRect& a, const QRect& b) {
    const auto apart = [](qint64 firstEnd, qint64 secondStart) {
        return std::max<qint64>(0, secondStart - firstEnd);
    };
    const qint64 dx = std::max(apart(qint64{a.left()} + a.width(), b.left()),
                               apart(qint64{b.left()} + b.width(), a.left()));
    const qint64 dy = std::max(apart(qint64{a.top()} + a.height(), b.top()),
                               apart(qint64{b.top()} + b.height(), a.top()));
    return dx + dy;
}

// The screen the window belongs to: the one it overlaps most, else the nearest.
const QRect& homeScreen(const QRect& window, const QList<QRect>& screens) {
    const QRect* best = &screens.front();
    qint64 bestOverlap = -1;
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 overlap = overlapArea(window, screen);
        const qint64 distance = gap(window, screen);
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestGap)) {
            best = &screen;
            bestOverlap = overlap;
            bestGap = distance;
        }
    }
    return *best;
}

// The corner coordinate, moved as little as possible, that puts the window's
// stretch [0, windowLength) inside [areaStart, areaStart + areaLength), or,
// when the area is too small for that, at least its caption's stretch; an
// area too small even for the caption gets the caption's start.
int pulledIn(int corner, int windowLength, int captionOffset, int captionLength, int areaStart,
             int areaLength) {
    const bool windowFits = windowLength <= areaLength;
    const qint64 offset = windowFits ? 0 : captionOffset;
    const qint64 length = windowFits ? windowLength : captionLength;
    const qint64 lowest = qint64{areaStart} - offset;
    const qint64 highest = qint64{areaStart} + areaLength - offset - length;
    if (highest < lowest)
        return static_cast<int>(lowest);
    return static_cast<int>(std::clamp<qint64>(corner, lowest, highest));
}

} // namespace

QPoint reachablePosition(QPoint stored, QSize window, QRect caption, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return stored;
    const QRect captionOnScreen = caption.translated(stored);
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const QRect& screen) { return screen.contains(captionOnScreen); }))
        return stored;
    const QRect& screen = homeScreen(QRect(stored, window), screens);
    return {pulledIn(stored.x(), window.width(), caption.left(), caption.width(), screen.left(),
                     screen.width()),
            pulledIn(stored.y(), window.height(), caption.top(), caption.height(), screen.top(),
                     screen.height())};
}

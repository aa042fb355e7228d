#include "art/Drawing.h"

#include <QTransform>

namespace art::detail {

QPainterPath bellPath(const QRectF& box) {
    // Drawn in a unit square: a domed body flaring into a wide rim.
    QPainterPath unit(QPointF(0.04, 0.8));
    unit.cubicTo(0.17, 0.7, 0.18, 0.56, 0.2, 0.42);
    unit.cubicTo(0.23, 0.21, 0.35, 0.1, 0.5, 0.1);
    unit.cubicTo(0.65, 0.1, 0.77, 0.21, 0.8, 0.42);
    unit.cubicTo(0.82, 0.56, 0.83, 0.7, 0.96, 0.8);
    unit.closeSubpath();

    QTransform toBox;
    toBox.translate(box.left(), box.top());
    toBox.scale(box.width(), box.height());
    return toBox.map(unit);
}

} // namespace art::detail

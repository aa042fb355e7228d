#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

// Helpers shared by the picture files of this folder; not part of the
// library's interface.
namespace art::detail {

// A round-capped, round-joined pen: every line art stroke here uses one.
inline QPen strokePen(QRgb colour, qreal width) {
    return QPen(QColor::fromRgb(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An opaque canvas filled with one colour (for bitmaps), or a transparent one.
inline QImage opaqueCanvas(int width, int height, QRgb background) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

inline QImage transparentCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A bell outline inside `box`; the reminder pictures and the top bar share it.
QPainterPath bellPath(const QRectF& box);

} // namespace art::detail

#include "art/Digits.h"

#include "art/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace art {
namespace {

// Segments in the usual order a..g: top, upper right, lower right, bottom,
// lower left, upper left, middle.
enum Segment : std::uint8_t {
    segA = 1 << 0,
    segB = 1 << 1,
    segC = 1 << 2,
    segD = 1 << 3,
    segE = 1 << 4,
    segF = 1 << 5,
    segG = 1 << 6,
};

constexpr std::array<std::uint8_t, 10> litSegments = {
    segA | segB | segC | segD | segE | segF,        // 0
    segB | segC,                                    // 1
    segA | segB | segD | segE | segG,               // 2
    segA | segB | segC | segD | segG,               // 3
    segB | segC | segF | segG,                      // 4
    segA | segC | segD | segF | segG,               // 5
    segA | segC | segD | segE | segF | segG,        // 6
    segA | segB | segC,                             // 7
    segA | segB | segC | segD | segE | segF | segG, // 8
    segA | segB | segC | segD | segF | segG,        // 9
};

// Where a glyph's outer edges lie inside its box. Each frame puts the flat
// edges of every segment on whole pixels (for the middle segment: middle
// line plus or minus half the thickness), so only the bevelled ends are
// antialiased and the digits stay sharp at 1:1.
struct GlyphFrame {
    qreal left;
    qreal top;
    qreal right;
    qreal bottom;
    qreal thickness;
    qreal gap; // how far each segment end is pulled back from its corner
};

// The large digits: 32 x 49 inside the 40 x 55 box, middle line at y 27.5.
constexpr GlyphFrame largeFrame{4, 3, 36, 52, 5, 0.8};
// The small digits: two thirds of that with a lighter stroke, on the same
// baseline and left edge.
constexpr GlyphFrame smallFrame{4, 19, 26, 52, 3, 0.6};

// One segment: a hexagon running from corner `from` to corner `to`, pointed
// at both ends so neighbouring segments meet along clean 45-degree gaps.
QPainterPath segmentPath(QPointF from, QPointF to, qreal thickness, qreal gap) {
    const QPointF axis = to - from;
    const qreal length = std::hypot(axis.x(), axis.y());
    const QPointF along = axis / length;
    const QPointF across(-along.y(), along.x());
    const qreal half = thickness / 2;

    const QPointF start = from + along * gap;
    const QPointF end = to - along * gap;
    QPainterPath path(start);
    path.lineTo(start + along * half + across * half);
    path.lineTo(end - along * half + across * half);
    path.lineTo(end);
    path.lineTo(end - along * half - across * half);
    path.lineTo(start + along * half - across * half);
    path.closeSubpath();
    return path;
}

std::array<QPainterPath, 7> segmentPaths(const GlyphFrame& f) {
    const qreal half = f.thickness / 2;
    const qreal xl = f.left + half;
    const qreal xr = f.right - half;
    const qreal yt = f.top + half;
    const qreal yb = f.bottom - half;
    const qreal ym = (f.top + f.bottom) / 2;
    const auto seg = [&](QPointF a, QPointF b) { return segmentPath(a, b, f.thickness, f.gap); };
    return {
        seg({xl, yt}, {xr, yt}), // a
        seg({xr, yt}, {xr, ym}), // b
        seg({xr, ym}, {xr, yb}), // c
        seg({xl, yb}, {xr, yb}), // d
        seg({xl, ym}, {xl, yb}), // e
        seg({xl, yt}, {xl, ym}), // f
        seg({xl, ym}, {xr, ym}), // g
    };
}

// A soft halo in the accent colour around the lit segments, the way a real
// LED display bleeds a little light into the glass around it. Drawn on the
// black clock panel, so the halo is the picture's only light besides the
// segments.
QImage glowOf(const QImage& litMask, qreal strength) {
    const int w = litMask.width();
    const int h = litMask.height();
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y * w + x); };

    std::vector<qreal> light(at(0, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            light[at(x, y)] = qAlpha(litMask.pixel(x, y)) / 255.0;
        }
    }
    // Two passes of a 3-pixel box blur in each direction approximate a small
    // Gaussian.
    const auto blur = [&](int dx, int dy) {
        std::vector<qreal> out(light.size());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                qreal sum = 0;
                for (int k = -1; k <= 1; ++k) {
                    sum += light[at(std::clamp(x + k * dx, 0, w - 1),
                                    std::clamp(y + k * dy, 0, h - 1))];
                }
                out[at(x, y)] = sum / 3;
            }
        }
        light = std::move(out);
    };
    for (int pass = 0; pass < 2; ++pass) {
        blur(1, 0);
        blur(0, 1);
    }

    QImage glow(w, h, QImage::Format_RGB32);
    const QColor accent = QColor::fromRgb(palette::accentLight);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const qreal a = strength * light[at(x, y)];
            glow.setPixel(x, y,
                          qRgb(qRound(accent.red() * a), qRound(accent.green() * a),
                               qRound(accent.blue() * a)));
        }
    }
    return glow;
}

QImage digitImage(int d, const GlyphFrame& frame) {
    if (d < 0 || d > 9) {
        return {};
    }
    const auto paths = segmentPaths(frame);
    const auto lit = litSegments[static_cast<std::size_t>(d)];
    const auto isLit = [&](std::size_t i) { return (lit & (1u << i)) != 0; };

    QImage litMask(digitWidth, digitHeight, QImage::Format_ARGB32_Premultiplied);
    litMask.fill(Qt::transparent);
    {
        QPainter maskPainter(&litMask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (isLit(i)) {
                maskPainter.fillPath(paths[i], Qt::white);
            }
        }
    }

    QImage image = glowOf(litMask, 0.28);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        painter.fillPath(paths[i],
                         QColor::fromRgb(isLit(i) ? palette::segmentLit : palette::segmentUnlit));
    }
    return image;
}

} // namespace

QImage largeDigit(int d) {
    return digitImage(d, largeFrame);
}

QImage smallDigit(int d) {
    return digitImage(d, smallFrame);
}

QImage separator(bool lit) {
    QImage image(separatorWidth, separatorHeight, QImage::Format_RGB32);
    image.fill(palette::clockPanel);

    // The large digits' middle line lies at y 27.5 of their box, 8.5 here;
    // the dots sit around y 8, the nearest their whole-pixel edges allow.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(lit ? palette::segmentLit : palette::segmentUnlit));
    painter.drawRoundedRect(QRectF(0, 1, 5, 5), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(0, 10, 5, 5), 1.2, 1.2);
    return image;
}

} // namespace art

/*
 * Draws the window's transparent icons as vector paths. Each top-bar glyph is a function painting
 * on a 20 x 20 design grid; topBarGlyph picks one from a table by button number and scales the
 * painter so the grid fills the requested pixel size. The application icon is painted the same way
 * on a 64 x 64 grid, with paintAppIcon kept apart from appIcon so other paint devices can reuse
 * the drawing, while appIcon supplies a raster canvas and the scale.
 */
#include "art/WindowGlyphs.h"

#include "art/Drawing.h"
#include "art/Palette.h"

#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <cmath>
#include <numbers>

namespace art {
namespace {

using detail::strokePen;

// The top-bar glyphs are designed on a 20 x 20 grid.
constexpr qreal glyphGrid = 20;
// One pen width for the outlined glyphs, in grid units, so it scales with the glyph as the shapes
// do.
constexpr qreal glyphStroke = 1.5;

// A roof polyline and a wall polyline open at the top, whose ends tuck under the roof, with a
// filled accent door.
void drawHouse(QPainter& p) {
    p.setPen(strokePen(palette::text, glyphStroke));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(std::array{QPointF(2.25, 9.5), QPointF(10, 2.75), QPointF(17.75, 9.5)}.data(),
                   3);
    p.drawPolyline(
        std::array{QPointF(4.75, 8), QPointF(4.75, 17.25), QPointF(15.25, 17.25), QPointF(15.25, 8)}
            .data(),
        4);
    p.fillRect(QRectF(8.25, 11.5, 3.5, 5.75), QColor::fromRgb(palette::accentLight));
}

// The shared bell outline, a short hanger above it and an accent clapper dot under the rim.
void drawBell(QPainter& p) {
    p.setPen(strokePen(palette::text, glyphStroke));
    p.setBrush(Qt::NoBrush);
    p.drawPath(detail::bellPath(QRectF(2.5, 2.25, 15, 14.5)));
    p.drawLine(QPointF(10, 1.75), QPointF(10, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(palette::accentLight));
    p.drawEllipse(QPointF(10, 16.75), 2, 2);
}

// A dial, stem, crown bar and small side button, with the accent hand pointing up and right from
// the centre.
void drawStopwatch(QPainter& p) {
    const QPointF centre(10, 11.25);
    p.setPen(strokePen(palette::text, glyphStroke));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 6.75, 6.75);
    p.drawLine(QPointF(10, 2.25), QPointF(10, 4.25));
    p.drawLine(QPointF(8, 1.75), QPointF(12, 1.75));
    p.drawLine(QPointF(15.25, 5), QPointF(16.5, 6.25));
    p.setPen(strokePen(palette::accentLight, glyphStroke));
    p.drawLine(centre, QPointF(12.75, 7.25));
}

void drawCalendar(QPainter& p) {
    const QRectF sheet(2.75, 4.25, 14.5, 13);
    QPainterPath header;
    // Same construction as the program window's title bar: a rounded strip 4 high plus a plain
    // strip over its lower 2 squares off the bottom corners, merged by simplified.
    header.addRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 4), 1.5, 1.5);
    header.addRect(QRectF(sheet.left(), sheet.top() + 2, sheet.width(), 2));
    p.fillPath(header.simplified(), QColor::fromRgb(palette::accent));

    p.setPen(strokePen(palette::text, glyphStroke));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(sheet, 1.5, 1.5);
    p.drawLine(QPointF(6.5, 2.25), QPointF(6.5, 5.5));
    p.drawLine(QPointF(13.5, 2.25), QPointF(13.5, 5.5));

    // Two rows of three day cells at x 5, 8.75 and 12.5 and y 10.25 and 13.5; the last cell, row 1
    // column 2, is the marked day.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool marked = row == 1 && column == 2;
            p.fillRect(QRectF(5 + 3.75 * column, 10.25 + 3.25 * row, 2.25, 2),
                       QColor::fromRgb(marked ? palette::accentLight : palette::text));
        }
    }
}

void drawGear(QPainter& p) {
    const QPointF centre(10, 10);
    constexpr int teeth = 8;
    QPainterPath gear;
    gear.addEllipse(centre, 5.75, 5.75);
    for (int i = 0; i < teeth; ++i) {
        QPainterPath tooth;
        // Each tooth is a small rounded block from 8.5 to 4.5 above the origin, overlapping the
        // 5.75 rim so the union joins them; the transform moves it to the centre and turns it by a
        // multiple of 45 degrees.
        tooth.addRoundedRect(QRectF(-1.6, -8.5, 3.2, 4), 0.6, 0.6);
        QTransform place;
        place.translate(centre.x(), centre.y());
        place.rotate(360.0 * i / teeth);
        gear = gear.united(place.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(centre, 2.6, 2.6);
    // Subtracting the hole after all the unions leaves a toothed ring; the accent dot drawn next
    // sits inside the hole, radius 1.25 against 2.6.
    p.fillPath(gear.subtracted(hole), QColor::fromRgb(palette::text));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(palette::accentLight));
    p.drawEllipse(centre, 1.25, 1.25);
}

void drawPower(QPainter& p) {
    const QPointF centre(10, 10.75);
    constexpr qreal radius = 6.75;
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(palette::text, 1.75));
    // Start 122 and span 296 end at 418, that is 58 degrees, leaving a 64 degree gap centred on
    // twelve o'clock for the accent stroke drawn next.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 122 * 16,
              296 * 16);
    p.setPen(strokePen(palette::accentLight, 1.75));
    p.drawLine(QPointF(10, 2.25), QPointF(10, 9.75));
}

} // namespace

QImage topBarGlyph(int button, int size) {
    using Draw = void (*)(QPainter&);
    // Button 1 maps to index 0, so the table's order is the buttons' left-to-right order.
    static constexpr std::array<Draw, topBarButtonCount> draws = {
        drawHouse, drawBell, drawStopwatch, drawCalendar, drawGear, drawPower,
    };
    // Checked before indexing, because the table's operator[] does no bounds check, and before
    // making the canvas, which needs a positive size.
    if (button < 1 || button > topBarButtonCount || size < 1) {
        return {};
    }
    QImage image = detail::transparentCanvas(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter maps the 20 unit grid onto size pixels: for size 40 the factor is 2, so design x
    // 10 lands at pixel 20.
    painter.scale(size / glyphGrid, size / glyphGrid);
    draws[static_cast<std::size_t>(button - 1)](painter);
    return image;
}

QImage appIcon(int size) {
    if (size < 1) {
        return {};
    }
    constexpr qreal grid = 64;
    QImage image = detail::transparentCanvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The same mapping on the 64 grid: size 32 gives a factor of 0.5.
    p.scale(size / grid, size / grid);
    paintAppIcon(p, size);
    return image;
}

void paintAppIcon(QPainter& p, int size) {
    // Small icons get bolder strokes and fewer hour marks (none at all at
    // panel size), so the hands stay readable.
    const bool small = size <= 24;
    // Thresholds are on pixel size, not grid units: 16 counts as tiny and small, 22 and 24 as
    // small only, 32 and up as neither.
    const bool tiny = size <= 16;
    const QPointF centre(32, 32);

    // The focal point at (26, 22), up and left of the centre, lights the face as if from the upper
    // left.
    QRadialGradient face(centre, 30, QPointF(26, 22));
    face.setColorAt(0, QColor(48, 48, 48));
    face.setColorAt(1, QColor(18, 18, 18));
    // Small icons get a 7 unit rim on a 28.5 circle rather than 5 on 29.5; half the pen lies
    // outside the path, so the outer edge stays at 32 from the centre either way, 28.5 + 3.5 and
    // 29.5 + 2.5.
    p.setPen(QPen(QColor::fromRgb(palette::accent), small ? 7 : 5));
    p.setBrush(face);
    p.drawEllipse(centre, small ? 28.5 : 29.5, small ? 28.5 : 29.5);
    p.setBrush(Qt::NoBrush);

    const int marks = tiny ? 0 : (small ? 4 : 12);
    for (int i = 0; i < marks; ++i) {
        const qreal angle = 2 * std::numbers::pi * i / marks;
        // With 12 marks, i % 3 == 0 makes the marks at twelve, three, six and nine the long ones;
        // with 4 marks every one is long. Tiny icons have 0 marks, so the loop never runs and
        // marks / 4 is never used as a zero divisor.
        const bool main = i % (marks / 4) == 0;
        const qreal outer = 22.5;
        const qreal inner = main ? 17.5 : 20;
        // Angles run clockwise from twelve: sin gives the x offset and minus cos the y offset,
        // since y grows downward; i = 3 of 12 gives pi/2 and the direction (1, 0), three o'clock.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        p.setPen(strokePen(palette::text, small ? 5 : (main ? 3.5 : 2.5)));
        p.drawLine(centre + dir * inner, centre + dir * outer);
    }

    // Ten past ten: the hands frame the centre and read as a clock at a glance.
    const auto hand = [&](qreal degrees, qreal length, qreal width) {
        // The hand's degrees follow the same clockwise-from-twelve rule as the marks.
        const qreal angle = degrees * std::numbers::pi / 180;
        p.setPen(strokePen(palette::segmentLit, width));
        p.drawLine(centre, centre + QPointF(std::sin(angle), -std::cos(angle)) * length);
    };
    // 305 degrees points the short hand just past ten, 300 being ten o'clock, and 60 points the
    // long hand at two.
    if (tiny) {
        hand(305, 15, 8);
        hand(60, 20, 7);
    } else {
        hand(305, small ? 15 : 13, small ? 6.5 : 5);
        hand(60, small ? 21 : 19, small ? 5.5 : 4);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(palette::accentLight));
    p.drawEllipse(centre, small ? 4.5 : 3.5, small ? 4.5 : 3.5);
}

} // namespace art

/*
 * Paints the volume knob with QPainter in layers drawn back to front: the scale track with ticks
 * and a lit arc up to the position, a drop shadow, the knurled grip, the turned face, the finger
 * dimple, and a focus ring when asked. Angles are counterclockwise degrees from the right with up
 * at 90, the same convention as Qt's drawArc. So the one angle from knobscale::AngleOfPosition
 * places the grip's notch, the dimple and the end of the lit arc together. Every radius derives
 * from the shorter side of the area, and the painter's state is saved and restored around the
 * whole picture.
 */
#include "radio/ui/KnobPicture.h"

#include "art/Palette.h"
#include "radio/ui/Knob.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

namespace palette = art::palette;

QColor colour(QRgb rgb, int alpha = 255) {
    QColor c = QColor::fromRgb(rgb);
    c.setAlpha(alpha);
    return c;
}

// Subtracts the sine because screen y grows downward, so 90 degrees lies straight above the
// centre; radius 10 at 90 gives (cx, cy - 10).
QPointF pointAt(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians)};
}

QRectF square(QPointF centre, double radius) {
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// drawArc takes sixteenths of a degree, rounded to the nearest: 90 becomes 1440 and 0.03 becomes
// 0.
int sixteenths(double degrees) {
    return static_cast<int>(std::lround(degrees * 16.0));
}

// Light falls from above: a gradient from `top` to `bottom` over a circle.
QLinearGradient lightFromAbove(QPointF centre, double radius, QColor top, QColor bottom) {
    QLinearGradient g(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    return g;
}

void drawScale(QPainter& painter, QPointF centre, double radius, int position) {
    const QRectF arcRect = square(centre, radius);
    const int start = sixteenths(knobscale::angleAtMinimum);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(52, 52, 56), 4.0, Qt::SolidLine, Qt::RoundCap));
    // A negative span makes drawArc run clockwise, so the track runs from the minimum angle
    // clockwise through the whole sweep.
    painter.drawArc(arcRect, start, sixteenths(-knobscale::sweep));

    // Ticks every tenth of the scale, those up to the position lit.
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        const double angle = knobscale::angleAtMinimum - knobscale::sweep * i / ticks;
        // An integer test for position/maximum >= i/10 with no division; at exactly half the
        // maximum, ticks 0 to 5 are lit. Tick 0 would pass at position 0, hence the extra position
        // > 0.
        const bool lit = position * ticks >= i * knobscale::maximum && position > 0;
        const bool major = i % 5 == 0;
        painter.setPen(QPen(lit ? colour(palette::accentLight) : colour(palette::text, 110),
                            major ? 1.6 : 1.1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(pointAt(centre, radius - 6.5, angle),
                         pointAt(centre, radius - (major ? 10.0 : 8.8), angle));
    }

    if (position <= 0)
        return;
    const int span = sixteenths(knobscale::AngleOfPosition(position) - knobscale::angleAtMinimum);
    painter.setPen(QPen(colour(palette::accent, 60), 8.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(arcRect, start, span);
    QConicalGradient lit(centre, knobscale::angleAtMinimum);
    lit.setColorAt(0.0, colour(palette::accent));
    // Conical gradient stops are fractions of a full turn from the start angle, so sweep/360 puts
    // the light colour one sweep of arc from the minimum angle.
    lit.setColorAt(knobscale::sweep / 360.0, colour(palette::accentLight));
    lit.setColorAt(1.0, colour(palette::accent));
    painter.setPen(QPen(QBrush(lit), 4.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(arcRect, start, span);
}

// The knurled grip round the knob's edge. Its ridges turn with the knob, with
// one notch filed into it where the dimple sits.
void drawGrip(QPainter& painter, QPointF centre, double radius, double inner, double angle) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(lightFromAbove(centre, radius, QColor(92, 92, 98), QColor(22, 22, 24)));
    painter.drawEllipse(square(centre, radius));

    const int ridges = 48;
    const double pitch = 360.0 / ridges;
    // Starting at 1 leaves out the ridge at `angle` itself, where the notch is cut; ridge i lies i
    // pitches of 7.5 degrees counterclockwise from it.
    for (int i = 1; i < ridges; ++i) {
        const double ridgeAngle = angle + pitch * i;
        // Ridges facing the light above are brighter than those facing down.
        const double facing = std::sin(ridgeAngle * std::numbers::pi / 180.0);
        // Shade follows the sine of the ridge angle, from 25 to 115: a ridge at 90 degrees gets
        // 115, one at 270 gets 25, and those at 0 and 180 get 70.
        const int shade = static_cast<int>(std::lround(70 + 45 * facing));
        painter.setPen(QPen(QColor(shade, shade, shade + 4), 1.1));
        painter.drawLine(pointAt(centre, inner + 0.6, ridgeAngle),
                         pointAt(centre, radius - 0.8, ridgeAngle));
        painter.setPen(QPen(QColor(14, 14, 16, 200), 0.9));
        painter.drawLine(pointAt(centre, inner + 0.6, ridgeAngle + pitch / 2),
                         pointAt(centre, radius - 0.8, ridgeAngle + pitch / 2));
    }

    // A wedge reaching 0.9 pitch to either side of `angle`, from just past the rim down to the
    // inner radius, painted near-black over the ridges already drawn.
    QPainterPath notch;
    notch.moveTo(pointAt(centre, radius + 0.5, angle - pitch * 0.9));
    notch.lineTo(pointAt(centre, inner + 0.5, angle));
    notch.lineTo(pointAt(centre, radius + 0.5, angle + pitch * 0.9));
    notch.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 10, 12));
    painter.drawPath(notch);
}

// The machined face: concentric turning marks catch the light in two bright
// sectors, which stay where they are while the knob turns.
void drawFace(QPainter& painter, QPointF centre, double bevel, double face) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(lightFromAbove(centre, bevel, QColor(18, 18, 20), QColor(140, 140, 148)));
    painter.drawEllipse(square(centre, bevel));

    // The gradient starts at a fixed 90 degrees and ignores the knob angle, so its bright stops at
    // 0.08 and 0.58 of a turn stay put while the grip and dimple move.
    QConicalGradient turned(centre, 90.0);
    const QColor darkMetal(60, 61, 66);
    const QColor brightMetal(150, 152, 160);
    const QColor midMetal(96, 97, 103);
    turned.setColorAt(0.00, midMetal);
    turned.setColorAt(0.08, brightMetal);
    turned.setColorAt(0.22, darkMetal);
    turned.setColorAt(0.38, midMetal);
    turned.setColorAt(0.50, darkMetal);
    turned.setColorAt(0.58, brightMetal);
    turned.setColorAt(0.72, darkMetal);
    turned.setColorAt(0.88, midMetal);
    turned.setColorAt(1.00, midMetal);
    painter.setBrush(turned);
    painter.drawEllipse(square(centre, face));

    painter.setBrush(Qt::NoBrush);
    // Rings lie 1.5 pixels apart and alternate by the parity of r/1.5: r = 2 gives 1, dark; r =
    // 3.5 gives 2, light; r = 5 gives 3, dark.
    for (double r = 2.0; r < face; r += 1.5) {
        const bool light = static_cast<int>(r / 1.5) % 2 == 0;
        painter.setPen(QPen(light ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 16), 0.7));
        painter.drawEllipse(square(centre, r));
    }

    QRadialGradient sheen(centre + QPointF(-face * 0.35, -face * 0.45), face * 1.1);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 46));
    sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
    painter.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    painter.setBrush(sheen);
    painter.drawEllipse(square(centre, face));
}

// The finger dimple pressed into the face, with a lit inlay at its bottom. Being
// hollow, its upper wall lies in shadow and its lower lip catches the light.
void drawDimple(QPainter& painter, QPointF centre, double face, double angle) {
    const double radius = 4.6;
    // The centre sits on the radius at `angle`, so the dimple's edge stays 3 pixels inside the
    // face edge.
    const QPointF at = pointAt(centre, face - radius - 3.0, angle);

    QRadialGradient glow(at, radius * 2.2);
    glow.setColorAt(0.0, colour(palette::accent, 90));
    glow.setColorAt(1.0, colour(palette::accent, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(square(at, radius * 2.2));

    // This rim is dark on top and light below, the reverse of the grip, so the dimple reads as
    // sunk.
    painter.setBrush(
        lightFromAbove(at, radius + 0.9, QColor(0, 0, 0, 110), QColor(255, 255, 255, 70)));
    painter.drawEllipse(square(at, radius + 0.9));
    painter.setBrush(lightFromAbove(at, radius, QColor(20, 20, 23), QColor(96, 98, 106)));
    painter.drawEllipse(square(at, radius));

    QRadialGradient inlay(at + QPointF(-0.6, -0.7), radius * 0.62);
    inlay.setColorAt(0.0, QColor(225, 240, 255));
    inlay.setColorAt(0.35, colour(palette::accentLight));
    inlay.setColorAt(1.0, colour(palette::accent));
    painter.setBrush(inlay);
    painter.drawEllipse(square(at, radius * 0.55));
}

} // namespace

void PaintKnobPicture(QPainter& painter, const QRectF& area, int position, bool focused) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, colour(palette::panel));
    const QPointF centre = area.center();
    // For a 108 by 108 area: outer 54, scale 49, knob 37, grip inner 32, face 31.
    const double outer = std::min(area.width(), area.height()) / 2.0;
    drawScale(painter, centre, outer - 5.0, position);

    const double radius = outer - 17.0;
    const double angle = knobscale::AngleOfPosition(position);
    // The shadow is solid up to the 0.80 stop, so only its outer fifth fades.
    QRadialGradient shadow(centre + QPointF(0, 2.5), radius + 4);
    shadow.setColorAt(0.80, QColor(0, 0, 0, 170));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(square(centre + QPointF(0, 2.5), radius + 4));

    const double gripInner = radius - 5.0;
    drawGrip(painter, centre, radius, gripInner, angle);
    const double face = gripInner - 1.0;
    drawFace(painter, centre, gripInner, face);
    drawDimple(painter, centre, face, angle);

    if (focused) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour(palette::accentLight, 150), 1.2));
        painter.drawEllipse(square(centre, radius + 2.5));
    }
    painter.restore();
}

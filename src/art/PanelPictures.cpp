/*
 * Paints the opaque panel bitmaps: the seven reminder pictures, the two round panel buttons and
 * the field arrows. Each reminder picture is a private function drawing in the 24 x 26 pixel
 * coordinates of its canvas, and eventIcon picks it from a table by number. The two buttons share
 * one bevelled face painter before adding their own symbol. Apart from the arrows, every picture
 * starts from a canvas already filled with the panel colour, so antialiased edges blend into the
 * ground they will be shown on.
 */
#include "art/PanelPictures.h"

#include "art/Drawing.h"
#include "art/Palette.h"

#include <QLinearGradient>
#include <array>

namespace art {
namespace {

using detail::strokePen;

// The "nothing pending" picture is deliberately quiet: a grey bell, crossed.
constexpr QRgb idleGrey = qRgb(96, 96, 96);

// A grey bell outline with its hanger and clapper, struck through by a diagonal from lower left to
// upper right so the whole picture reads as switched off.
void drawNoReminder(QPainter& p) {
    p.setPen(strokePen(idleGrey, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(detail::bellPath(QRectF(3, 3, 18, 17)));
    p.drawLine(QPointF(12, 3.2), QPointF(12, 4.6));
    // Start 200 degrees and span 140 run from 200 to 340 degrees, the lower half of the small
    // ellipse, so the clapper shows as a bowl under the rim.
    p.drawArc(QRectF(9.75, 14.5, 4.5, 5), 200 * 16, 140 * 16);
    p.drawLine(QPointF(4.5, 21.5), QPointF(19.5, 4.5));
}

void drawMessage(QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 4, 20, 14), 3.5, 3.5);
    QPainterPath tail(QPointF(6, 17));
    tail.lineTo(5, 22.5);
    tail.lineTo(11.5, 17);
    tail.closeSubpath();
    // Uniting the rounded bubble with its triangular tail before filling gives one outline, so no
    // seam shows where the two overlap.
    p.fillPath(bubble.united(tail), QColor::fromRgb(palette::accent));

    p.setPen(strokePen(palette::segmentLit, 1.6));
    p.drawLine(QPointF(6, 8.5), QPointF(18, 8.5));
    p.drawLine(QPointF(6, 11.5), QPointF(18, 11.5));
    // The third text line stops at x 13 instead of 18, so the block reads as a short paragraph.
    p.drawLine(QPointF(6, 14.5), QPointF(13, 14.5));
}

void drawRadio(QPainter& p) {
    p.setPen(strokePen(palette::accentLight, 1.5));
    // The antenna goes first so the body drawn next covers its lower end.
    p.drawLine(QPointF(6.5, 9), QPointF(18, 3.5));

    p.setPen(strokePen(palette::text, 1.5));
    p.setBrush(QColor(38, 38, 38));
    p.drawRoundedRect(QRectF(2.75, 9.75, 18.5, 12.5), 2.5, 2.5);

    // Speaker grille on the left, tuning scale and knob on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(palette::accent));
    p.drawEllipse(QPointF(8.25, 16), 3.6, 3.6);
    // A dark disc over the centre of the accent disc turns it into a ring, the speaker grille.
    p.setBrush(QColor(26, 26, 26));
    p.drawEllipse(QPointF(8.25, 16), 1.3, 1.3);
    p.setPen(strokePen(palette::text, 1.2));
    p.drawLine(QPointF(13.75, 13.5), QPointF(18.25, 13.5));
    p.drawLine(QPointF(13.75, 16), QPointF(18.25, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(palette::accentLight));
    p.drawEllipse(QPointF(16, 19.25), 1.5, 1.5);
}

void drawWeb(QPainter& p) {
    const QPointF centre(12, 13);
    constexpr qreal radius = 9;
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(palette::accent, 1.2));
    p.drawEllipse(centre, 4.2, radius);
    // The meridian ellipse, a vertical and a horizontal diameter and two parallels 4.5 above and
    // below the centre make up the globe's grid.
    p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    p.drawLine(QPointF(4.8, 8.5), QPointF(19.2, 8.5));
    p.drawLine(QPointF(4.8, 17.5), QPointF(19.2, 17.5));
    // The rim is drawn last with a wider, lighter pen so it lies over the grid lines' ends at
    // radius 9.
    p.setPen(strokePen(palette::accentLight, 1.6));
    p.drawEllipse(centre, radius, radius);
}

void drawProgram(QPainter& p) {
    const QRectF window(2.75, 4.75, 18.5, 17.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 38, 38));
    p.drawRoundedRect(window, 2, 2);
    QPainterPath titleBar;
    // A rounded strip 4.5 high plus a square-cornered strip over its lower 2.5 gives a title bar
    // rounded only at the top; simplified merges the two into one outline before filling.
    titleBar.addRoundedRect(QRectF(window.left(), window.top(), window.width(), 4.5), 2, 2);
    titleBar.addRect(QRectF(window.left(), window.top() + 2, window.width(), 2.5));
    p.fillPath(titleBar.simplified(), QColor::fromRgb(palette::accent));
    p.setBrush(Qt::NoBrush);
    // The outline is stroked after the fills so the title bar does not cover it.
    p.setPen(strokePen(palette::text, 1.5));
    p.drawRoundedRect(window, 2, 2);

    p.setPen(strokePen(palette::accentLight, 1.7));
    // A prompt chevron and an underscore cursor inside the window.
    p.drawPolyline(std::array{QPointF(6.5, 12), QPointF(9.5, 14.75), QPointF(6.5, 17.5)}.data(), 3);
    p.drawLine(QPointF(11.5, 17.5), QPointF(16, 17.5));
}

void drawAudio(QPainter& p) {
    const QColor note = QColor::fromRgb(palette::accentLight);
    // Two beamed eighth notes.
    QPainterPath beam(QPointF(9.2, 5.5));
    // The beam is a parallelogram 3.2 thick whose ends sit on the two stem tops, rising to the
    // right.
    beam.lineTo(19, 3);
    beam.lineTo(19, 6.2);
    beam.lineTo(9.2, 8.7);
    beam.closeSubpath();
    p.fillPath(beam, note);
    p.setPen(strokePen(palette::accentLight, 1.5));
    p.drawLine(QPointF(9.25, 6.5), QPointF(9.25, 18.5));
    p.drawLine(QPointF(18.25, 4.5), QPointF(18.25, 16.5));

    p.setPen(Qt::NoPen);
    p.setBrush(note);
    // Each head is drawn at the origin after moving there and tilting by 22 degrees; save and
    // restore keep one head's transform from adding to the next.
    for (const QPointF head : {QPointF(6.6, 19), QPointF(15.6, 17)}) {
        p.save();
        p.translate(head);
        p.rotate(-22);
        p.drawEllipse(QPointF(0, 0), 3.2, 2.3);
        p.restore();
    }
}

void drawShutdown(QPainter& p) {
    const QPointF centre(12, 14);
    constexpr qreal radius = 7.5;
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(palette::warning, 2.2));
    // Qt counts arc angles in 1/16 degree, anticlockwise from three o'clock;
    // leave a gap of 70 degrees at the top for the stroke.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 125 * 16,
              290 * 16);
    // The stroke runs from y 4 down to 12.5 through the gap, reaching above the arc's top at 14
    // minus 7.5, that is 6.5.
    p.drawLine(QPointF(centre.x(), 4), QPointF(centre.x(), 12.5));
}

// The face shared by the two round panel buttons; `pressed` turns the bevel
// around so the button looks pushed in.
void drawRoundButtonFace(QPainter& p, bool pressed) {
    // Centre 10.5 and radius 9.5 put the circle from 1 to 20 in the 21 pixel canvas, the same span
    // the gradients run over from top to bottom.
    const QPointF centre(10.5, 10.5);
    QLinearGradient face(0, 1, 0, 20);
    // Raised, face and rim both go from light at the top to dark at the bottom, as if lit from
    // above; pressed, the rim runs dark to light and the face darkens at the top, so the bevel
    // reads as sunk.
    face.setColorAt(0, pressed ? QColor(20, 20, 20) : QColor(64, 64, 64));
    face.setColorAt(1, pressed ? QColor(38, 38, 38) : QColor(36, 36, 36));
    QLinearGradient rim(0, 1, 0, 20);
    rim.setColorAt(0, pressed ? QColor(8, 8, 8) : QColor(96, 96, 96));
    rim.setColorAt(1, pressed ? QColor(70, 70, 70) : QColor(14, 14, 14));

    p.setPen(QPen(QBrush(rim), 1));
    p.setBrush(face);
    p.drawEllipse(centre, 9.5, 9.5);
}

} // namespace

QImage eventIcon(int number) {
    using Draw = void (*)(QPainter&);
    static constexpr std::array<Draw, eventIconCount> draws = {
        drawNoReminder, drawMessage, drawRadio, drawWeb, drawProgram, drawAudio, drawShutdown,
    };
    // The bound check must come before indexing, since the table's operator[] does no check and a
    // number such as 7 or -1 would read outside the seven entries.
    if (number < 0 || number >= eventIconCount) {
        return {};
    }
    QImage image = detail::opaqueCanvas(eventIconWidth, eventIconHeight, palette::panel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Number 0 maps to drawNoReminder and 6 to drawShutdown, following the table's order.
    draws[static_cast<std::size_t>(number)](painter);
    return image;
}

QImage fieldArrow(bool up) {
    QImage image = detail::transparentCanvas(fieldArrowWidth, fieldArrowHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Up, the tip sits at y 0 and the base at y 4; down, they swap. The tip's x, 7 / 2.0 = 3.5, is
    // the canvas middle.
    const qreal tip = up ? 0 : fieldArrowHeight;
    const qreal base = up ? fieldArrowHeight : 0;
    QPainterPath arrow(QPointF(0, base));
    arrow.lineTo(fieldArrowWidth, base);
    arrow.lineTo(fieldArrowWidth / 2.0, tip);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor::fromRgb(palette::text));
    return image;
}

QImage muteButton(bool muted) {
    QImage image = detail::opaqueCanvas(panelButtonSize, panelButtonSize, palette::panel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The face is always drawn raised here; the mute state shows only in the symbol.
    drawRoundButtonFace(p, false);

    // A box from x 3.5 to 6 joined to a cone widening to x 9.5, filled as one polygon.
    QPainterPath speaker(QPointF(3.5, 8.5));
    speaker.lineTo(6, 8.5);
    speaker.lineTo(9.5, 5.5);
    speaker.lineTo(9.5, 15.5);
    speaker.lineTo(6, 12.5);
    speaker.lineTo(3.5, 12.5);
    speaker.closeSubpath();
    p.fillPath(speaker, QColor::fromRgb(palette::text));

    p.setBrush(Qt::NoBrush);
    if (muted) {
        p.setPen(strokePen(palette::warning, 1.6));
        // Muted, an X of two crossing strokes in the warning colour stands to the right of the
        // cone.
        p.drawLine(QPointF(12.5, 8), QPointF(17, 13));
        p.drawLine(QPointF(17, 8), QPointF(12.5, 13));
    } else {
        // Two waves spreading from the cone.
        p.setPen(strokePen(palette::accentLight, 1.3));
        // Both arcs span -50 to +50 degrees around three o'clock, so they open toward the right,
        // away from the cone; the second is larger and sits further out.
        p.drawArc(QRectF(7, 7.5, 6, 6), -50 * 16, 100 * 16);
        p.drawArc(QRectF(5, 4.5, 11, 12), -50 * 16, 100 * 16);
    }
    return image;
}

QImage helpButton(bool pressed) {
    QImage image = detail::opaqueCanvas(panelButtonSize, panelButtonSize, palette::panel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawRoundButtonFace(p, pressed);

    // Pressed, the letter moves down with the face and lights up.
    const QPointF shift = pressed ? QPointF(0, 1) : QPointF(0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(pressed ? palette::segmentLit : palette::accentLight));
    // The dot at y 5.9 and the stem from y 8.5 to 15.5 form the "i", both moved one pixel down
    // when pressed.
    p.drawEllipse(QPointF(10.5, 5.9) + shift, 1.4, 1.4);
    p.drawRoundedRect(QRectF(QPointF(9.5, 8.5) + shift, QSizeF(2, 7)), 0.6, 0.6);
    return image;
}

} // namespace art

#include "radio/Knob.h"

#include <QApplication>
#include <QConicalGradient>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace knobscale {

namespace {

constexpr double gapMiddle = 270.0;
constexpr double angleAtMaximum = angleAtMinimum - sweep;

int clamped(int position) {
    return std::clamp(position, minimum, maximum);
}

// The pointer's angle in (-90°, 270°]: the scale is one piece and the gap
// lies at both ends, (240°, 270°] towards 0 and (-90°, -60°) towards 127.
double scaleAngle(QPointF offset) {
    // Screen y grows downwards; the scale's angles grow anticlockwise.
    const double angle = std::atan2(-offset.y(), offset.x()) * 180.0 / std::numbers::pi;
    return angle <= gapMiddle - 360.0 ? angle + 360.0 : angle;
}

} // namespace

double AngleOfPosition(int position) {
    return angleAtMinimum - sweep * clamped(position) / maximum;
}

std::optional<int> PositionAtPointer(QPointF offset, std::optional<Hold> hold) {
    if (offset.isNull())
        return std::nullopt;
    const std::optional<int> heldAt = hold ? std::optional<int>(hold->position) : std::nullopt;
    if (heldAt == minimum && offset.x() > 0)
        return std::nullopt;
    // Straight below belongs to 0's side of the gap.
    const bool leftHalf = offset.x() < 0 || (offset.x() == 0 && offset.y() > 0);
    if (heldAt == maximum && leftHalf)
        return std::nullopt;
    const double angle = scaleAngle(offset);
    // The scale's angles run in one piece from the right of the gap round the
    // top to its left, so a move that differs by more than half a turn went the
    // shorter way, through the gap.
    if (hold && !hold->lastOffset.isNull() &&
        std::abs(angle - scaleAngle(hold->lastOffset)) > 180.0)
        return 2 * hold->position < maximum ? minimum : maximum;
    if (angle > angleAtMinimum)
        return minimum;
    if (angle < angleAtMaximum)
        return maximum;
    return clamped(static_cast<int>(std::lround((angleAtMinimum - angle) * maximum / sweep)));
}

std::optional<int> PositionAfterKey(int position, int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return clamped(position + 1);
    case Qt::Key_Down:
    case Qt::Key_Left:
        return clamped(position - 1);
    case Qt::Key_PageUp:
        return clamped(position + pageStep);
    case Qt::Key_PageDown:
        return clamped(position - pageStep);
    case Qt::Key_Home:
        return minimum;
    case Qt::Key_End:
        return maximum;
    default:
        return std::nullopt;
    }
}

} // namespace knobscale

namespace {

constexpr int knobSize = 108;
constexpr int wheelNotch = 120;

// The dark skin's colours.
const QColor background(26, 26, 26);
const QColor text(179, 179, 179);
const QColor accent(55, 148, 229);
const QColor accentLight(120, 192, 255);

QPointF pointAt(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians)};
}

QRectF square(QPointF centre, double radius) {
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

int sixteenths(double degrees) {
    return static_cast<int>(std::lround(degrees * 16.0));
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

void drawScale(QPainter& painter, QPointF centre, double radius, int position) {
    const QRectF arcRect = square(centre, radius);
    const int start = sixteenths(knobscale::angleAtMinimum);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(52, 52, 56), 4.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(arcRect, start, sixteenths(-knobscale::sweep));

    // Ticks every tenth of the scale, those up to the position lit.
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        const double angle = knobscale::angleAtMinimum - knobscale::sweep * i / ticks;
        const bool lit = position * ticks >= i * knobscale::maximum && position > 0;
        const bool major = i % 5 == 0;
        painter.setPen(QPen(lit ? accentLight : withAlpha(text, 110), major ? 1.6 : 1.1,
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(pointAt(centre, radius - 6.5, angle),
                         pointAt(centre, radius - (major ? 10.0 : 8.8), angle));
    }

    if (position <= 0)
        return;
    const int span = sixteenths(knobscale::AngleOfPosition(position) - knobscale::angleAtMinimum);
    painter.setPen(QPen(withAlpha(accent, 60), 8.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(arcRect, start, span);
    QConicalGradient lit(centre, knobscale::angleAtMinimum);
    lit.setColorAt(0.0, accent);
    lit.setColorAt(knobscale::sweep / 360.0, accentLight);
    lit.setColorAt(1.0, accent);
    painter.setPen(QPen(QBrush(lit), 4.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(arcRect, start, span);
}

// The knob itself: a shadow, a knurled grip ring that turns with the position,
// a machined face with the light caught in its turning marks, and the pointer.
void drawKnob(QPainter& painter, QPointF centre, double radius, double angle) {
    QRadialGradient shadow(centre + QPointF(0, 2.5), radius + 4);
    shadow.setColorAt(0.80, QColor(0, 0, 0, 170));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(square(centre + QPointF(0, 2.5), radius + 4));

    QLinearGradient rim(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
    rim.setColorAt(0.0, QColor(92, 92, 98));
    rim.setColorAt(1.0, QColor(22, 22, 24));
    painter.setBrush(rim);
    painter.drawEllipse(square(centre, radius));

    const double gripInner = radius - 5.0;
    const int ridges = 48;
    for (int i = 0; i < ridges; ++i) {
        const double ridgeAngle = angle + 360.0 * i / ridges;
        // Ridges facing the light above are brighter than those facing down.
        const double facing = std::sin(ridgeAngle * std::numbers::pi / 180.0);
        const int shade = static_cast<int>(std::lround(70 + 45 * facing));
        painter.setPen(QPen(QColor(shade, shade, shade + 4), 1.1));
        painter.drawLine(pointAt(centre, gripInner + 0.6, ridgeAngle),
                         pointAt(centre, radius - 0.8, ridgeAngle));
        painter.setPen(QPen(QColor(14, 14, 16, 200), 0.9));
        painter.drawLine(pointAt(centre, gripInner + 0.6, ridgeAngle + 3.75),
                         pointAt(centre, radius - 0.8, ridgeAngle + 3.75));
    }

    const double face = gripInner - 1.0;
    QLinearGradient bevel(centre.x(), centre.y() - gripInner, centre.x(), centre.y() + gripInner);
    bevel.setColorAt(0.0, QColor(18, 18, 20));
    bevel.setColorAt(1.0, QColor(140, 140, 148));
    painter.setPen(Qt::NoPen);
    painter.setBrush(bevel);
    painter.drawEllipse(square(centre, gripInner));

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

    // Fine concentric turning marks.
    painter.setBrush(Qt::NoBrush);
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

    const QPointF inner = pointAt(centre, face * 0.45, angle);
    const QPointF outer = pointAt(centre, face - 3.5, angle);
    painter.setPen(QPen(QColor(0, 0, 0, 150), 4.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(inner + QPointF(0, 0.8), outer + QPointF(0, 0.8));
    painter.setPen(QPen(withAlpha(accent, 110), 5.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(inner, outer);
    painter.setPen(QPen(accentLight, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(inner, outer);
}

} // namespace

KnobVolume::KnobVolume(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KnobVolume"));
    // Clicks take the focus only inside the circle (see mousePressEvent).
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(knobSize, knobSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize KnobVolume::sizeHint() const {
    return {knobSize, knobSize};
}

void KnobVolume::setPosition(int position) {
    currentPosition = std::clamp(position, knobscale::minimum, knobscale::maximum);
    update();
    Q_EMIT positionChanged(currentPosition);
}

void KnobVolume::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), background);
    const QPointF centre = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0;
    drawScale(painter, centre, outer - 5.0, currentPosition);
    const double knobRadius = outer - 17.0;
    drawKnob(painter, centre, knobRadius, knobscale::AngleOfPosition(currentPosition));
    if (hasFocus()) {
        // The keys act on the knob only while it has the focus; a ring says so.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withAlpha(accentLight, 150), 1.2));
        painter.drawEllipse(square(centre, knobRadius + 2.5));
    }
}

void KnobVolume::keyPressEvent(QKeyEvent* event) {
    if (const auto next = knobscale::PositionAfterKey(currentPosition, event->key())) {
        setPosition(*next);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPointF KnobVolume::offsetFromCentre(QPointF point) const {
    return point - QRectF(rect()).center();
}

std::optional<int> KnobVolume::positionWhileHeld(QPointF point) {
    const QPointF offset = offsetFromCentre(point);
    const auto next =
        knobscale::PositionAtPointer(offset, knobscale::Hold{currentPosition, lastPointer});
    // The centre has no angle to judge the next move by.
    if (!offset.isNull())
        lastPointer = offset;
    return next;
}

void KnobVolume::mousePressEvent(QMouseEvent* event) {
    const QPointF offset = offsetFromCentre(event->position());
    const double radius = std::min(width(), height()) / 2.0;
    if (event->button() != Qt::LeftButton || std::hypot(offset.x(), offset.y()) > radius) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging = true;
    lastPointer = offset;
    // The first press jumps to the pointer wherever the knob sits.
    if (const auto next = knobscale::PositionAtPointer(offset, std::nullopt))
        setPosition(*next);
    event->accept();
}

void KnobVolume::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging) {
        event->ignore();
        return;
    }
    const auto next = positionWhileHeld(event->position());
    if (next && *next != currentPosition)
        setPosition(*next);
    event->accept();
}

void KnobVolume::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setPosition(positionWhileHeld(event->position()).value_or(currentPosition));
    dragging = false;
    event->accept();
}

void KnobVolume::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Rolling away from the user turns the volume up, as on other volume
    // controls; a sideways wheel or swipe counts when there is no vertical part.
    int amount = delta.y() != 0 ? delta.y() : -delta.x();
    if (event->inverted())
        amount = -amount;
    if (amount == 0) {
        event->ignore();
        return;
    }
    if ((wheelRemainder > 0) != (amount > 0))
        wheelRemainder = 0;
    wheelRemainder += amount;
    const int notches = wheelRemainder / wheelNotch;
    wheelRemainder -= notches * wheelNotch;
    // Like other sliders: a notch is a few steps, or a page with Ctrl or Shift.
    const bool byPage = (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    const int stepsPerNotch = byPage ? knobscale::pageStep : QApplication::wheelScrollLines();
    if (notches != 0)
        setPosition(currentPosition + notches * stepsPerNotch);
    event->accept();
}

void KnobVolume::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void KnobVolume::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

float KnobVolumeLevel(int position) {
    return static_cast<float>(position) / 120.0f;
}

#include "radio/Knob.h"

#include "radio/KnobPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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
    PaintKnobPicture(painter, rect(), currentPosition, hasFocus());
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

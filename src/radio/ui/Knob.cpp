#include "radio/ui/Knob.h"

#include "radio/ui/KnobPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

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
    QPointF offset = point - QRectF(rect()).center();
    // A position can carry a fraction of a pixel (Wayland's sub-pixel
    // pointer, a fractional screen scale). On the scale that moves the knob a
    // step at most, but in the column of pixels straight below the centre it
    // puts the pointer right of the gap's middle, on 127's side: a press there
    // would turn the volume full. That column is straight below, as it is for
    // a whole-pixel position.
    if (offset.y() > 0 && offset.x() > 0 && offset.x() < 1)
        offset.setX(0);
    return offset;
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

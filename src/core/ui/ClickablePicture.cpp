/*
 * Turns left-button presses and releases on a label into down, up and click signals.
 */
#include "core/ui/ClickablePicture.h"

#include <QMouseEvent>

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    pressed = true;
    Q_EMIT mouseDown();
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no preceding left press here is passed on to QLabel and emits nothing.
    if (event->button() != Qt::LeftButton || !pressed)
        return QLabel::mouseReleaseEvent(event);
    pressed = false;
    Q_EMIT mouseUp();
    // A click counts only when released over the picture.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

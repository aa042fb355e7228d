/*
 * A right press bolds the caption and emits storeRequested, skipping the button's own press
 * handling so no click follows; any release unbolds.
 */
#include "radio/ui/PresetButtonWidget.h"

#include <QMouseEvent>

void PresetButtonWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        setBold(true);
        Q_EMIT storeRequested();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void PresetButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    setBold(false);
    QPushButton::mouseReleaseEvent(event);
}

void PresetButtonWidget::setBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

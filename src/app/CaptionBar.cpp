#include "app/CaptionBar.h"

#include <QMouseEvent>
#include <QWindow>

CaptionBar::CaptionBar(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("CaptionBar"));
    setAlignment(Qt::AlignCenter);
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    QWidget* top = window();
    // Let the window manager move the window, so it snaps and stays on
    // screen the way every other window does.
    if (top->windowHandle() && top->windowHandle()->startSystemMove())
        return;
    dragOffset = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset)
        window()->move(event->globalPosition().toPoint() - *dragOffset);
    QLabel::mouseMoveEvent(event);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
    dragOffset.reset();
    QLabel::mouseReleaseEvent(event);
}

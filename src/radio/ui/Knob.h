#pragma once

#include "radio/KnobScale.h"

#include <QPointF>
#include <QWidget>
#include <optional>

// KnobVolume: the radio panel's rotary volume control, 108 × 108 pixels, drawn
// as a metal knob turned to its position over a lit scale arc. Its position
// changes by keys (with the focus), by the left mouse button inside the knob's
// circle (the position follows the pointer's angle while it is held) and by the
// mouse wheel.
class KnobVolume : public QWidget {
    Q_OBJECT
public:
    explicit KnobVolume(QWidget* parent = nullptr);

    int position() const { return currentPosition; }

    // Clamps to 0 … 127 and always reports positionChanged, also when the
    // position stays the same: the volume follows every setting.
    void setPosition(int position);

    QSize sizeHint() const override;

Q_SIGNALS:
    void positionChanged(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointF offsetFromCentre(QPointF point) const;
    // The position for the pointer at `point` while the button is held, judged
    // against where the pointer was before; remembers the pointer for the next.
    std::optional<int> positionWhileHeld(QPointF point);

    int currentPosition = knobscale::minimum;
    bool dragging = false;
    QPointF lastPointer;
    // Wheel movement not yet worth a step: touchpads send small fractions.
    int wheelRemainder = 0;
};

#pragma once

#include <QPushButton>

// A station preset button: the right button stores, the left button recalls.
// While the right button is held the caption turns bold, so the user sees
// that the store happened.
class PresetButtonWidget : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

Q_SIGNALS:
    void storeRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBold(bool bold);
};

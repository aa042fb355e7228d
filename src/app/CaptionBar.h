#pragma once

#include <QLabel>

// The window's own title bar: the caption, no buttons, and dragging it moves
// the window. The window draws its own frame so that its outer size is the
// same under every window manager.
class CaptionBar : public QLabel {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Used only where the window system cannot move the window itself.
    std::optional<QPoint> dragOffset;
};

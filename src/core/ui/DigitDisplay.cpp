#include "core/ui/DigitDisplay.h"

#include <QPaintEvent>
#include <QPainter>

// One position: its ten pictures and the digit it shows, if any.
class DigitDisplay::Box : public QWidget {
public:
    explicit Box(QWidget* parent) : QWidget(parent) {
        keepOpaque();
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(kBox);
    }

    std::array<QPixmap, 10> pictures;
    std::optional<int> shown;

    // Every pixel is painted here, so Qt draws nothing beneath a box when its
    // digit changes.
    void keepOpaque() {
        setAttribute(Qt::WA_StyledBackground, false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void show(std::optional<int> digit) {
        if (shown == digit)
            return;
        shown = digit;
        update();
    }

protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        // A style sheet that styles every widget, as the skins do, marks the
        // box as drawn by the sheet and no longer opaque each time it polishes
        // it; then the frame beneath, rounded border and all, would be drawn
        // again with every digit, 100 times a second on the stopwatch.
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
            keepOpaque();
        return handled;
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The clock's and the stopwatch's panels are black in every skin.
        painter.fillRect(event->rect(), Qt::black);
        if (shown)
            painter.drawPixmap(0, 0, pictures[static_cast<size_t>(*shown)]);
    }
};

DigitDisplay::DigitDisplay(std::vector<QPoint> boxOrigins, QWidget* parent) : QWidget(parent) {
    // Transparent over the black panel: only the boxes are drawn.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const QPoint& origin : boxOrigins) {
        auto* box = new Box(this);
        box->move(origin);
        boxes.push_back(box);
    }
}

DigitDisplay::Box* DigitDisplay::boxAt(int position) const {
    if (position < 1 || position > positionCount())
        return nullptr;
    return boxes[static_cast<size_t>(position - 1)];
}

void DigitDisplay::setPicture(int position, int digit, const QPixmap& picture) {
    Box* box = boxAt(position);
    if (box == nullptr || digit < 0 || digit > 9)
        return;
    box->pictures[static_cast<size_t>(digit)] = picture;
}

bool DigitDisplay::hasPicture(int position, int digit) const {
    const Box* box = boxAt(position);
    return box != nullptr && digit >= 0 && digit <= 9 &&
           !box->pictures[static_cast<size_t>(digit)].isNull();
}

void DigitDisplay::hideAll() {
    for (Box* box : boxes)
        box->show(std::nullopt);
}

void DigitDisplay::showDigit(int position, int digit) {
    Box* box = boxAt(position);
    if (box == nullptr)
        return;
    box->show(hasPicture(position, digit) ? std::optional<int>(digit) : std::nullopt);
}

std::optional<int> DigitDisplay::visibleDigit(int position) const {
    const Box* box = boxAt(position);
    return box ? box->shown : std::nullopt;
}

int DigitDisplay::visibleCount() const {
    int count = 0;
    for (const Box* box : boxes)
        count += box->shown ? 1 : 0;
    return count;
}

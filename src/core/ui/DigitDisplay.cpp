#include "core/ui/DigitDisplay.h"

#include <QPaintEvent>
#include <QPainter>

DigitDisplay::DigitDisplay(std::vector<QPoint> boxOrigins, QWidget* parent) : QWidget(parent) {
    // Transparent over the black panel: only the pictures are drawn.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const QPoint& origin : boxOrigins)
        slots.push_back(Slot{origin, {}, std::nullopt});
}

DigitDisplay::Slot* DigitDisplay::slotAt(int position) {
    if (position < 1 || position > positionCount())
        return nullptr;
    return &slots[static_cast<size_t>(position - 1)];
}

const DigitDisplay::Slot* DigitDisplay::slotAt(int position) const {
    return const_cast<DigitDisplay*>(this)->slotAt(position);
}

void DigitDisplay::setPicture(int position, int digit, const QPixmap& picture) {
    Slot* slot = slotAt(position);
    if (slot == nullptr || digit < 0 || digit > 9)
        return;
    slot->pictures[static_cast<size_t>(digit)] = picture;
}

bool DigitDisplay::hasPicture(int position, int digit) const {
    const Slot* slot = slotAt(position);
    return slot != nullptr && digit >= 0 && digit <= 9 &&
           !slot->pictures[static_cast<size_t>(digit)].isNull();
}

void DigitDisplay::hideAll() {
    for (Slot& slot : slots) {
        if (slot.shown) {
            slot.shown.reset();
            update(boxOf(slot));
        }
    }
}

void DigitDisplay::showDigit(int position, int digit) {
    Slot* slot = slotAt(position);
    if (slot == nullptr)
        return;
    std::optional<int> wanted;
    if (hasPicture(position, digit))
        wanted = digit;
    if (slot->shown != wanted) {
        slot->shown = wanted;
        update(boxOf(*slot));
    }
}

std::optional<int> DigitDisplay::visibleDigit(int position) const {
    const Slot* slot = slotAt(position);
    return slot ? slot->shown : std::nullopt;
}

int DigitDisplay::visibleCount() const {
    int count = 0;
    for (const Slot& slot : slots)
        count += slot.shown ? 1 : 0;
    return count;
}

void DigitDisplay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const Slot& slot : slots) {
        const QRect box = boxOf(slot);
        if (!slot.shown || !event->rect().intersects(box))
            continue;
        painter.save();
        painter.setClipRect(box);
        painter.drawPixmap(slot.origin, slot.pictures[static_cast<size_t>(*slot.shown)]);
        painter.restore();
    }
}

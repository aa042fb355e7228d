#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

// A row of digit positions shown with ready-made pictures. Each position holds
// one picture per digit, loaded once; afterwards showing a digit only chooses
// which picture is drawn, so the display never touches a file or scales.
// Positions are numbered from 1, as on the clock face.
class DigitDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kBox{40, 55};

    DigitDisplay(std::vector<QPoint> boxOrigins, QWidget* parent);

    int positionCount() const { return static_cast<int>(slots.size()); }

    void setPicture(int position, int digit, const QPixmap& picture);
    bool hasPicture(int position, int digit) const;

    void hideAll();
    // Shows `digit` at `position` and hides the other pictures of that
    // position. A digit whose picture is missing shows nothing there.
    void showDigit(int position, int digit);
    std::optional<int> visibleDigit(int position) const;
    int visibleCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Slot {
        QPoint origin;
        std::array<QPixmap, 10> pictures;
        std::optional<int> shown;
    };
    Slot* slotAt(int position);
    const Slot* slotAt(int position) const;
    QRect boxOf(const Slot& slot) const { return {slot.origin, kBox}; }

    std::vector<Slot> slots;
};

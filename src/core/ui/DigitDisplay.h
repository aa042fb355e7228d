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
//
// Each position is a box of its own that paints all of its pixels (the
// picture on the panel's black), so a changed digit redraws its box alone and
// nothing under it: the stopwatch changes its hundredths 100 times a second.
class DigitDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kBox{40, 55};

    DigitDisplay(std::vector<QPoint> boxOrigins, QWidget* parent);

    int positionCount() const { return static_cast<int>(boxes.size()); }

    void setPicture(int position, int digit, const QPixmap& picture);
    bool hasPicture(int position, int digit) const;

    void hideAll();
    // Shows `digit` at `position` and hides the other pictures of that
    // position. A digit whose picture is missing shows nothing there.
    void showDigit(int position, int digit);
    std::optional<int> visibleDigit(int position) const;
    int visibleCount() const;

private:
    class Box;
    Box* boxAt(int position) const;

    std::vector<Box*> boxes;
};

#pragma once

#include <QListWidget>

// The holiday list. Entries too long for its width are cut with "…"; resting
// the mouse on one lays its whole text over it as a hint.
class HolidayListBox : public QListWidget {
    Q_OBJECT
public:
    explicit HolidayListBox(QWidget* parent = nullptr);

    // Whether the entry in that row is shown cut, and so gets the hint.
    bool isCut(int row) const;

protected:
    bool viewportEvent(QEvent* event) override;
};

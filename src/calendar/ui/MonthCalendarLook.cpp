#include "calendar/ui/MonthCalendarLook.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QIcon>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

const QColor background{26, 26, 26};
const QColor dayText{179, 179, 179};
const QColor titleBackground{47, 47, 47};
const QColor titleText{222, 222, 222};
const QColor otherMonthText{96, 96, 96};
const QColor selection{55, 148, 229};
const QColor highlight{120, 192, 255};

QString rgb(const QColor& c) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The style's own month arrows are dark and vanish on the dark title bar, so
// the calendar gets light ones of its own.
QIcon arrow(bool pointsLeft, const QColor& colour) {
    constexpr int side = 10;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    const qreal tip = pointsLeft ? 2.0 : 8.0;
    const qreal base = pointsLeft ? 7.0 : 3.0;
    triangle.moveTo(base, 1.5);
    triangle.lineTo(tip, 5.0);
    triangle.lineTo(base, 8.5);
    triangle.closeSubpath();
    painter.fillPath(triangle, colour);
    return QIcon(picture);
}

QString calendarStyleSheet() {
    return QStringLiteral(R"(
QCalendarWidget QWidget {
    font-size: 11px;
}
QCalendarWidget QWidget#qt_calendar_navigationbar {
    background-color: %1;
}
QCalendarWidget QToolButton {
    color: %2;
    background-color: transparent;
    border: none;
    margin: 0px;
    padding: 0px 1px;
    font-weight: bold;
}
QCalendarWidget QToolButton:hover {
    color: %3;
}
QCalendarWidget QToolButton::menu-indicator {
    image: none;
    width: 0px;
}
QCalendarWidget QMenu {
    background-color: %1;
    color: %2;
}
QCalendarWidget QMenu::item:selected {
    background-color: %4;
    color: white;
}
QCalendarWidget QSpinBox {
    background-color: %5;
    color: %2;
    selection-background-color: %4;
    border: 1px solid %4;
}
QCalendarWidget QAbstractItemView {
    background-color: %5;
    alternate-background-color: %5;
    color: %6;
    selection-background-color: %4;
    selection-color: white;
    border: none;
    outline: 0px;
}
QCalendarWidget QAbstractItemView:disabled {
    color: %7;
}
)")
        .arg(rgb(titleBackground), rgb(titleText), rgb(highlight), rgb(selection), rgb(background),
             rgb(dayText), rgb(otherMonthText));
}

} // namespace

void ApplyMonthCalendarLook(QCalendarWidget& calendar) {
    calendar.setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    calendar.setFirstDayOfWeek(Qt::Monday);
    calendar.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar.setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar.setGridVisible(false);

    // Sizes live in the style sheet too: a skin's font size would override a
    // font set in code, and seven day columns must fit in 155 pixels.
    calendar.setStyleSheet(calendarStyleSheet());

    // Qt paints weekends red by default; the design has one day colour.
    QTextCharFormat days;
    days.setForeground(dayText);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        calendar.setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), days);
    QTextCharFormat header;
    header.setForeground(titleText);
    header.setBackground(background);
    calendar.setHeaderTextFormat(header);

    // The day grid's headers are hidden, but their minimum section sizes follow
    // the widest glyph of the font and would push Sunday out of sight.
    if (auto* grid = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        grid->horizontalHeader()->setMinimumSectionSize(1);
        grid->verticalHeader()->setMinimumSectionSize(1);
    }

    if (auto* previous = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(arrow(true, titleText));
    if (auto* next = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(arrow(false, titleText));
}

void ApplyHolidayListLook(QListWidget& list) {
    list.setStyleSheet(QStringLiteral(R"(
QListWidget {
    background-color: %1;
    color: %2;
    selection-background-color: %3;
    selection-color: white;
    border: 1px solid rgb(60, 60, 60);
    outline: 0px;
}
)")
                           .arg(rgb(background), rgb(dayText), rgb(selection)));
}

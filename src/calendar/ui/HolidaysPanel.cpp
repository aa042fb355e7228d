/*
 * Builds the holiday controls on sPanel_4 and carries out edits of the own holiday list. Add,
 * delete and rename change the in-memory list, rebuild the list box from it, save the file and
 * renew today's line, in that order. The list box is always refilled whole from list.entries(), so
 * a row index there is an index into the list. Bold calendar marks are recomputed from the same
 * entries after every page change and calendar move.
 */
#include "calendar/ui/HolidaysPanel.h"

#include "calendar/BoldDays.h"
#include "calendar/CalendarFiles.h"
#include "calendar/DayKey.h"
#include "calendar/ui/HolidayListBox.h"
#include "calendar/ui/MonthCalendarLook.h"
#include "core/ErrorHandling.h"
#include "core/MessagePresenter.h"
#include "core/ui/DesignControl.h"
#include "text/BoundedLines.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <array>

namespace {

// What add, delete and rename put back into the name box.
const QString unnamedHoliday = QStringLiteral("Nepojmenovaný svátek");
// What a click on the calendar puts there: the same words, lower-case.
const QString unnamedHolidayFromCalendar = QStringLiteral("nepojmenovaný svátek");

// Shared by all three buttons, so each gets the same skin-independent padding and font size.
QPushButton* addButton(QWidget* parent, const char* name, const QRect& place,
                       const QString& caption, const QString& hint) {
    auto* button = addControl<QPushButton>(parent, name, place);
    button->setText(caption);
    button->setToolTip(hint);
    // "Upravit" has to fit into 45 pixels whatever padding and font size the
    // skin gives buttons.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; font-size: 11px; }"));
    return button;
}

} // namespace

HolidaysPanel::HolidaysPanel(QWidget* sPanel_4, const QString& dataFolder, const Clock& clock_,
                             TodayLineRenewal& todayLine_)
    : QObject(sPanel_4), clock(clock_), todayLine(todayLine_),
      list(calendar_files::ownHolidays(dataFolder)) {
    auto* sPanelCalendar = addControl<QFrame>(sPanel_4, "sPanelCalendar", {4, 40, 164, 160});
    MonthCalendar = addControl<QCalendarWidget>(sPanelCalendar, "MonthCalendar", {4, 4, 155, 153});
    ApplyMonthCalendarLook(*MonthCalendar);

    auto* sPanelSvatky = addControl<QFrame>(sPanel_4, "sPanelSvatky", {172, 40, 161, 161});
    sEditSvatky = addControl<QLineEdit>(sPanelSvatky, "sEditSvatky", {4, 4, 153, 21});
    sEditSvatky->setText(unnamedHoliday);
    dsListBoxSvatky =
        addControl<HolidayListBox>(sPanelSvatky, "dsListBoxSvatky", {4, 28, 153, 129});
    ApplyHolidayListLook(*dsListBoxSvatky);

    sBitBtnPridatSvatek = addButton(sPanel_4, "sBitBtnPridatSvatek", {204, 8, 41, 25},
                                    QStringLiteral("+"), QStringLiteral("Přidat svátek"));
    sBitBtnEditovat = addButton(sPanel_4, "sBitBtnEditovat", {244, 8, 45, 25},
                                QStringLiteral("Upravit"), QStringLiteral("Upravit svátek"));
    sBitBtnSmazatSvatek = addButton(sPanel_4, "sBitBtnSmazatSvatek", {288, 8, 41, 25},
                                    QStringLiteral("-"), QStringLiteral("Smazat svátek"));
    connectHandlers();
}

void HolidaysPanel::connectHandlers() {
    const auto guarded = [this](void (HolidaysPanel::*handler)()) {
        return errors::guard([this, handler] { (this->*handler)(); });
    };
    connect(sBitBtnPridatSvatek, &QPushButton::clicked, this,
            guarded(&HolidaysPanel::sBitBtnPridatSvatekClick));
    connect(sBitBtnSmazatSvatek, &QPushButton::clicked, this,
            guarded(&HolidaysPanel::sBitBtnSmazatSvatekClick));
    connect(sBitBtnEditovat, &QPushButton::clicked, this,
            guarded(&HolidaysPanel::sBitBtnEditovatClick));
    // A click on the selected entry loads its name again; moving through the
    // list with the keyboard loads each entry passed.
    connect(dsListBoxSvatky, &QListWidget::itemClicked, this,
            guarded(&HolidaysPanel::dsListBoxSvatkyClick));
    connect(dsListBoxSvatky, &QListWidget::currentRowChanged, this,
            guarded(&HolidaysPanel::dsListBoxSvatkyClick));
    connect(MonthCalendar, &QCalendarWidget::clicked, this,
            guarded(&HolidaysPanel::MonthCalendarClick));
    connect(MonthCalendar, &QCalendarWidget::currentPageChanged, this,
            guarded(&HolidaysPanel::MonthCalendarGetMonthInfo));
}

void HolidaysPanel::showToday() {
    moveCalendarTo(today());
}

void HolidaysPanel::loadHolidays() {
    list.load();
    // A cut file only warns; what the list holds is still shown and marked.
    if (list.isCut())
        messages::present(
            {cutFileNotice(QStringLiteral("svatky.txt")), programName, messages::Icon::Warning});
    showEntries(-1);
    refreshBoldDays();
}

void HolidaysPanel::sBitBtnPridatSvatekClick() {
    // The key comes from the selected day, not from the month page shown.
    const QString key = DayKey(MonthCalendar->selectedDate());
    // Read before add, so the refilled box reselects the row index selected before.
    const int selected = selectedIndex();
    // A refused add leaves the box as it is, but the calendar still moves and the file is still
    // saved.
    if (list.add(key, sEditSvatky->text()))
        showEntries(selected);
    // The key came from a real date, so it always reads back.
    moveCalendarTo(DateInYear(*ReadDayKey(key), currentYear()));
    sEditSvatky->setText(unnamedHoliday);
    list.save();
    todayLine.UpdateTodayLine();
}

void HolidaysPanel::sBitBtnSmazatSvatekClick() {
    list.remove(selectedIndex());
    // -1 because the deleted row's index may now name another entry or none.
    showEntries(-1);
    list.save();
    // Moving the calendar also refreshes the bold marks without the deleted holiday.
    moveCalendarTo(today());
    todayLine.UpdateTodayLine();
    // Reset last here, unlike add and rename, so the name box keeps its text when renewing the
    // today line throws.
    sEditSvatky->setText(unnamedHoliday);
}

void HolidaysPanel::sBitBtnEditovatClick() {
    // With no selected row nothing is renamed, yet the file is still saved and the today line
    // renewed.
    if (const int selected = selectedIndex(); selected >= 0) {
        list.rename(selected, sEditSvatky->text());
        showEntries(selected);
        sEditSvatky->setText(unnamedHoliday);
    }
    list.save();
    todayLine.UpdateTodayLine();
}

void HolidaysPanel::dsListBoxSvatkyClick() {
    if (const int selected = selectedIndex(); selected >= 0)
        sEditSvatky->setText(EntryName(list.entries().at(selected)));
}

void HolidaysPanel::MonthCalendarClick() {
    // Any click on a day, even the selected one, replaces the name box's text.
    sEditSvatky->setText(unnamedHolidayFromCalendar);
}

void HolidaysPanel::MonthCalendarGetMonthInfo() {
    // Old marks go first, so an unreadable entry leaves no month marked.
    MonthCalendar->setDateTextFormat(QDate(), QTextCharFormat());

    // The page shows the ends of the neighbouring months too.
    const QDate shown(MonthCalendar->yearShown(), MonthCalendar->monthShown(), 1);
    const std::array<QDate, 3> months = {shown.addMonths(-1), shown, shown.addMonths(1)};
    // One bitmask per month: bit day-1 set marks that day bold, and 32 bits cover 31 days.
    std::array<quint32, 3> boldDays{};
    // Only the month number is passed, so the year of a neighbouring month plays no part.
    for (std::size_t i = 0; i < months.size(); ++i)
        boldDays[i] = BoldDaysOfMonth(list.entries(), months[i].month());

    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (std::size_t i = 0; i < months.size(); ++i) {
        for (int day = 1; day <= months[i].daysInMonth(); ++day) {
            // Each months[i] is a 1st, so for day 24 bit 23 is tested and addDays(23) lands on the
            // 24th.
            if (boldDays[i] & (quint32{1} << (day - 1)))
                MonthCalendar->setDateTextFormat(months[i].addDays(day - 1), bold);
        }
    }
}

int HolidaysPanel::currentYear() const {
    return today().year();
}

// A current item that is not selected counts as no selection.
int HolidaysPanel::selectedIndex() const {
    const QListWidgetItem* current = dsListBoxSvatky->currentItem();
    return current != nullptr && current->isSelected() ? dsListBoxSvatky->currentRow() : -1;
}

void HolidaysPanel::showEntries(int selectedRow) {
    // Blocks currentRowChanged while refilling, so the rebuild never calls dsListBoxSvatkyClick
    // and overwrites the name box.
    const QSignalBlocker quiet(dsListBoxSvatky);
    dsListBoxSvatky->clear();
    dsListBoxSvatky->addItems(list.entries());
    // An index past the end, such as 5 in a four-entry list, leaves no row current.
    dsListBoxSvatky->setCurrentRow(selectedRow < dsListBoxSvatky->count() ? selectedRow : -1);
}

void HolidaysPanel::moveCalendarTo(const QDate& date) {
    {
        // The marks are refreshed once below, not for every step of the move.
        const QSignalBlocker quiet(MonthCalendar);
        MonthCalendar->setSelectedDate(date);
        MonthCalendar->setCurrentPage(date.year(), date.month());
    }
    refreshBoldDays();
}

void HolidaysPanel::refreshBoldDays() {
    errors::guarded([this] { MonthCalendarGetMonthInfo(); });
}

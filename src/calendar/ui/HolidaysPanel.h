#pragma once

#include "calendar/HolidayList.h"
#include "calendar/ui/TodayLineRenewal.h"
#include "core/Clock.h"

#include <QDate>
#include <QObject>
#include <QString>

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QWidget;
class HolidayListBox;

// The holidays panel: the month calendar with the own holidays in bold, the
// name box, the holiday list and its three buttons, built as children of the
// window's sPanel_4 and kept in step with svatky.txt.
//
// The handlers are public methods that throw UserError on failure; every
// control's signal reaches its handler through the error guard, which shows
// the error. The bold days are refreshed through the guard even from inside a
// handler: an unreadable entry shows its error there while the handler goes
// on, as a calendar asking for its marks would.
//
// Renewing today's line is one step of add, delete and rename, called
// directly: what it throws (a missing jmeniny.txt) ends the handler at that
// step like any other error, the steps before it stand, and the guard shows
// the error once.
class HolidaysPanel : public QObject {
    Q_OBJECT
public:
    // sPanel_4 owns the controls and this object. The current local date
    // comes from `clock`; the panel never reads the system clock itself.
    HolidaysPanel(QWidget* sPanel_4, const QString& dataFolder, const Clock& clock,
                  TodayLineRenewal& todayLine);

    // The calendar selects and shows today, as at start-up.
    void showToday();

    // dsListBoxSvatky takes the lines of svatky.txt, at start-up and after a
    // restore. Throws UserError when the file cannot be read.
    void loadHolidays();

    // The entries in list order, for the today line.
    const QStringList& holidays() const { return list.entries(); }

    // "+": a holiday on the calendar's selected day, named by the name box.
    void sBitBtnPridatSvatekClick();
    // "-": deletes the selected entry.
    void sBitBtnSmazatSvatekClick();
    // "Upravit": renames the selected entry to the name box's text.
    void sBitBtnEditovatClick();
    // A click in the list puts the selected entry's name into the name box.
    void dsListBoxSvatkyClick();
    // A click on a day of the calendar resets the name box.
    void MonthCalendarClick();
    // Marks the own holidays in bold in every month the calendar shows.
    void MonthCalendarGetMonthInfo();

private:
    // Wires every control to its handler through the error guard.
    void connectHandlers();
    int currentYear() const;
    int selectedIndex() const;
    void showEntries(int selectedRow);
    void moveCalendarTo(const QDate& date);
    void refreshBoldDays();

    QDate today() const { return clock.now().date(); }

    const Clock& clock;
    TodayLineRenewal& todayLine;
    HolidayList list;

    // Children of sPanel_4, owned by it.
    QCalendarWidget* MonthCalendar = nullptr;
    QLineEdit* sEditSvatky = nullptr;
    HolidayListBox* dsListBoxSvatky = nullptr;
    QPushButton* sBitBtnPridatSvatek = nullptr;
    QPushButton* sBitBtnEditovat = nullptr;
    QPushButton* sBitBtnSmazatSvatek = nullptr;
};

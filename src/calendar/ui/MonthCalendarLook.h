#pragma once

class QCalendarWidget;
class QListWidget;

// The holidays panel's dark design: Czech month and day names with Monday
// first whatever the system's locale, the design's colours, and a layout
// compact enough for a whole month in 155 x 153 pixels.
void ApplyMonthCalendarLook(QCalendarWidget& calendar);

// The holiday list in the calendar's colours.
void ApplyHolidayListLook(QListWidget& list);

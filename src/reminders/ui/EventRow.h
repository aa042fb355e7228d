#pragma once

#include "reminders/ReminderSlot.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;
class QWidget;

// One slot's row on the reminders panel: the on-box, the date field with its
// drop-down calendar, the time field with its steps and the action selector,
// which carries the slot's number as its tag. The controls have no names;
// tests and the panel reach them through the row.
struct EventRow {
    QCheckBox* onBox = nullptr;
    QDateEdit* date = nullptr;
    QTimeEdit* time = nullptr;
    QComboBox* action = nullptr;

    // Builds row n (1..8) on `panel` at its place.
    static EventRow build(QWidget* panel, int n);

    // The row's part of a slot: on-box, date, time and action.
    void show(const reminders::Slot& slot) const;
    void takeInto(reminders::Slot& slot) const;
};

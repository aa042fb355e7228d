#pragma once

#include "reminders/ReminderSlot.h"

class DnArray;

// The reminders in "events.arr": slot n is line n of a table of 12 columns and
// 9 lines (column 0 and line 0 stay empty), columns 1 to 11 holding the on-box,
// date, time, action and the seven details, as Windows-1250 text.
namespace reminders {

inline constexpr quint32 tableColumns = 12;
inline constexpr quint32 tableLines = slotCount + 1;

// The slots as the table holds them. A cell the row could not show (an on-box
// that is no yes/no value, a date or time that is no real one, an action out
// of range) gives that value's reset value; the details are taken as they
// stand. Cells beyond the table's size (no file was ever loaded) read as the
// reset values, details included.
Slots readSlots(const DnArray& table);

// Writes every slot into the table, growing it to 12 × 9 where smaller.
// Throws UserError, changing nothing, when a detail holds characters that
// Windows-1250 cannot store.
void writeSlots(DnArray& table, const Slots& slots);

} // namespace reminders

/*
 * Builds one reminder row's four controls on the reminders panel and moves values between them and
 * a slot. build places the controls by slot number. show copies a slot's on-box, date, time and
 * action into them, and takeInto copies them back, leaving the slot's details alone. Both use the
 * same date and time formats, so a value shown reads back as the same text.
 */
#include "reminders/ui/EventRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>

namespace {

const QString dateFormat = QStringLiteral("dd.MM.yyyy");
const QString timeFormat = QStringLiteral("HH:mm");
constexpr int rowHeight = 20;

// The date and time fields are dark and flat: the skin's style sheet draws
// them so by this mark, their arrows included.
void applyFieldLook(QWidget& field) {
    field.setProperty("eventField", true);
}

} // namespace

EventRow EventRow::build(QWidget* panel, int n) {
    // Rows are 20 pixels apart, starting at 40 for row 1, so row 8 sits at 180.
    const int top = 20 * n + 20;
    EventRow row;
    row.onBox = new QCheckBox(panel);
    row.onBox->move(0, top);
    row.onBox->resize(row.onBox->sizeHint().width(), rowHeight);

    row.date = new QDateEdit(panel);
    row.date->setGeometry(21, top, 83, rowHeight - 1);
    row.date->setDisplayFormat(dateFormat);
    row.date->setCalendarPopup(true);
    applyFieldLook(*row.date);

    row.time = new QTimeEdit(panel);
    row.time->setGeometry(108, top, 66, rowHeight - 1);
    row.time->setDisplayFormat(timeFormat);
    // Stepping past 23:59 wraps round to 00:00 instead of stopping.
    row.time->setWrapping(true);
    applyFieldLook(*row.time);

    row.action = new QComboBox(panel);
    row.action->setGeometry(178, top, 156, rowHeight);
    for (int action = 0; action < reminders::actionCount; ++action)
        row.action->addItem(reminders::actionName(action));
    row.action->setProperty("tag", n);
    return row;
}

void EventRow::show(const reminders::Slot& slot) const {
    onBox->setChecked(slot.enabled);
    // readSlots only lets through dates and times that parse in these formats, so values from the
    // table arrive here valid.
    date->setDate(QDate::fromString(slot.date, dateFormat));
    time->setTime(QTime::fromString(slot.time, timeFormat));
    action->setCurrentIndex(slot.action);
}

void EventRow::takeInto(reminders::Slot& slot) const {
    slot.enabled = onBox->isChecked();
    slot.date = date->date().toString(dateFormat);
    slot.time = time->time().toString(timeFormat);
    // When no item is selected, currentIndex is -1 and that is what the slot stores.
    slot.action = action->currentIndex();
}

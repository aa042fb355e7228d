#pragma once

#include "reminders/Firing.h"
#include "reminders/ReminderSlot.h"
#include "reminders/ui/EventRow.h"
#include "store/DnArray.h"

#include <QObject>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class RemindersPanelHost;

// The reminders panel (the window's sPanel_2): eight rows, one a slot, and
// "Vše resetovat"; and the editor of a slot's action (sPanel_2_Dialog), which
// takes the panel's place while it is open. The rows are the authority for
// each slot's on-box, date, time and action; the seven details live here. All
// of it is kept in events.arr through DnArrayEvents, byte for byte.
//
// The handlers keep the window design's names and may throw UserError; every
// control reaches its handler through the error guard, which shows the error.
class RemindersPanel : public QObject {
    Q_OBJECT
public:
    // Builds the rows on sPanel_2 and the editor on sPanel_2_Dialog, where the
    // radio panel has put the station selector `sComboBoxEventRadio`.
    RemindersPanel(QFrame* sPanel_2, QFrame* sPanel_2_Dialog, QComboBox* sComboBoxEventRadio,
                   RemindersPanelHost& host);

    DnArray& table() { return DnArrayEvents; }
    void setEventsAutoSave(bool on) { EventsAutoSave = on; }
    bool eventsAutoSave() const { return EventsAutoSave; }

    // Steps of the window's creation sequence, and of a restore.
    void LoadEvents();
    void WireEventRows();

    void SaveEvents();
    // "Vše resetovat".
    void ResetEvents();
    // The user picked action `action` in the selector of slot `slot`.
    void OpenEventDialog(int slot, int action);
    void sBitBtnEventOkClick();
    void sBitBtnEventCancelClick();
    void sBitBtnLoadClick();

    // Slot n (1..8) as its row and details hold it now.
    reminders::Slot slot(int n) const;
    reminders::Slots slots() const;
    // Switches the row's on-box off and saves every slot.
    void switchOffAndSave(int n);

    const EventRow& row(int n) const { return rows[static_cast<std::size_t>(n - 1)]; }
    bool editorOpen() const;

private:
    void buildEditor(QFrame* dialog);
    void showSlots(const reminders::Slots& slots);
    void saveIfAutoSaving();
    void closeEditor();

    RemindersPanelHost& host;
    DnArray DnArrayEvents;
    bool EventsAutoSave = false;
    // Only the details of each slot are read from here; the rows hold the rest.
    reminders::Slots details;
    int EditedSlot = 1;
    int EditedAction = 0;

    QFrame* sPanel_2;
    QFrame* sPanel_2_Dialog;
    std::array<EventRow, reminders::slotCount> rows;
    QPushButton* sBitBtnResetovat = nullptr;
    QLabel* sLabel1 = nullptr;
    QLineEdit* sEditEventName = nullptr;
    QLabel* sLabelMulti = nullptr;
    QLineEdit* sEditMulti = nullptr;
    QComboBox* sComboBoxEventRadio;
    QPushButton* sBitBtnLoad = nullptr;
    QCheckBox* sCheckBoxBeep = nullptr;
    QCheckBox* sCheckBoxRepeat = nullptr;
    QPushButton* sBitBtnEventOk = nullptr;
    QPushButton* sBitBtnEventCancel = nullptr;
};

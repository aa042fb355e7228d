/*
 * Runs the reminders panel: its eight rows, the reset button and the editor that takes an action's
 * details. Each slot is kept in two halves: the rows hold the on-box, date, time and action, and
 * details holds the rest. slot() joins the two, and every save writes the joined slots into
 * DnArrayEvents and then its file. Picking an action in a row opens the editor on sPanel_2_Dialog
 * in place of the rows; OK merges its input into details and saves, Cancel drops it. The rows save
 * and open the editor only once WireEventRows has connected them.
 */
#include "reminders/ui/RemindersPanel.h"

#include "core/ErrorHandling.h"
#include "core/ui/DesignControl.h"
#include "core/ui/DesignLabel.h"
#include "reminders/EventTable.h"
#include "reminders/ui/RemindersPanelHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <utility>

using namespace reminders;

namespace {

// What the editor shows for each action: the field's label, and which input,
// browse button and beep box.
struct ActionLook {
    QString fieldLabel;
    bool textField;
    bool stationSelector;
    bool browse;
    bool beep;
};

// ShutDown, and any index outside 0 to 5, shows no field label, no input and no browse button, but
// keeps the beep box.
ActionLook lookOf(int action) {
    switch (static_cast<Action>(action)) {
    case Action::ShowMessage:
        return {QStringLiteral("Text upozornění"), true, false, false, true};
    case Action::StartRadio:
        return {QStringLiteral("Radio stanice"), false, true, false, false};
    case Action::OpenUrl:
        return {QStringLiteral("URL"), true, false, false, true};
    case Action::StartProgram:
        return {QStringLiteral("Umístění programu"), true, false, true, true};
    case Action::PlayAudio:
        return {QStringLiteral("Umístění audio souboru"), true, false, true, false};
    case Action::ShutDown:
        break;
    }
    return {QString(), false, false, false, true};
}

} // namespace

// The rows and the reset button go on sPanel_2 and the editor's controls on sPanel_2_Dialog.
// sPanel_2 owns this object.
RemindersPanel::RemindersPanel(QFrame* sPanel_2_, QFrame* sPanel_2_Dialog_,
                               QComboBox* sComboBoxEventRadio_, RemindersPanelHost& host_)
    : QObject(sPanel_2_), host(host_), sPanel_2(sPanel_2_), sPanel_2_Dialog(sPanel_2_Dialog_),
      sComboBoxEventRadio(sComboBoxEventRadio_) {
    // BuildEventRows.
    for (int n = 1; n <= slotCount; ++n)
        rows[static_cast<std::size_t>(n - 1)] = EventRow::build(sPanel_2, n);
    sBitBtnResetovat =
        addButton(sPanel_2, "sBitBtnResetovat", {204, 8, 125, 25}, QStringLiteral("Vše resetovat"));
    connect(sBitBtnResetovat, &QPushButton::clicked, this,
            errors::guard([this] { ResetEvents(); }));
    buildEditor(sPanel_2_Dialog);
    // Every row and details start at the reset values before any file is loaded.
    showSlots(Slots{});
}

void RemindersPanel::buildEditor(QFrame* dialog) {
    sLabel1 = makeDesignLabel(dialog, "sLabel1", {12, 44}, true);
    sEditEventName = addControl<QLineEdit>(dialog, "sEditEventName", {104, 40, 225, 21});
    sEditEventName->setReadOnly(true);
    sLabelMulti = makeDesignLabel(dialog, "sLabelMulti", {12, 76}, false);
    sBitBtnLoad = addButton(dialog, "sBitBtnLoad", {264, 68, 65, 25}, QStringLiteral("Najít"));
    sEditMulti = addControl<QLineEdit>(dialog, "sEditMulti", {8, 96, 321, 21});
    sCheckBoxBeep =
        addCheckBox(dialog, "sCheckBoxBeep", {8, 128}, QStringLiteral("Zvukové upozornění"));
    sCheckBoxRepeat = addCheckBox(dialog, "sCheckBoxRepeat", {144, 128},
                                  QStringLiteral("Každý den (ignoruje datum)"));
    sBitBtnEventOk = addButton(dialog, "sBitBtnEventOk", {112, 160, 65, 25}, QStringLiteral("Ok"));
    sBitBtnEventCancel =
        addButton(dialog, "sBitBtnEventCancel", {176, 160, 65, 25}, QStringLiteral("Zrušit"));
    connect(sBitBtnLoad, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnLoadClick(); }));
    connect(sBitBtnEventOk, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnEventOkClick(); }));
    connect(sBitBtnEventCancel, &QPushButton::clicked, this,
            errors::guard([this] { sBitBtnEventCancelClick(); }));
}

void RemindersPanel::showSlots(const Slots& slots) {
    for (int n = 1; n <= slotCount; ++n)
        row(n).show(slots[static_cast<std::size_t>(n - 1)]);
    // details keeps whole slots, but slot() reads only the parts the rows do not show from it.
    details = slots;
}

void RemindersPanel::LoadEvents() {
    // A missing file leaves the table as it was: empty at start, so every
    // row shows the reset values; after a restore, what the rows showed.
    DnArrayEvents.Load();
    showSlots(readSlots(DnArrayEvents));
}

void RemindersPanel::WireEventRows() {
    for (int n = 1; n <= slotCount; ++n) {
        const EventRow& r = row(n);
        // With EventsAutoSave on, any change of on-box, date or time saves at once. That includes
        // changes made by code, such as those from showSlots or switchOffAndSave.
        const auto save = errors::guard([this] { saveIfAutoSaving(); });
        connect(r.onBox, &QCheckBox::toggled, this, save);
        connect(r.date, &QDateEdit::dateChanged, this, save);
        connect(r.time, &QTimeEdit::timeChanged, this, save);
        // Only a pick by the user opens the editor; an index set by code does not.
        connect(r.action, &QComboBox::activated, this,
                errors::guard([this, n](int action) { OpenEventDialog(n, action); }));
    }
}

void RemindersPanel::saveIfAutoSaving() {
    if (EventsAutoSave)
        SaveEvents();
}

Slot RemindersPanel::slot(int n) const {
    // The row's four values override those held in details, which supply the action's details.
    Slot slot = details[static_cast<std::size_t>(n - 1)];
    row(n).takeInto(slot);
    return slot;
}

Slots RemindersPanel::slots() const {
    Slots all;
    for (int n = 1; n <= slotCount; ++n)
        all[static_cast<std::size_t>(n - 1)] = slot(n);
    return all;
}

void RemindersPanel::SaveEvents() {
    // If a detail cannot be stored, writeSlots throws before the table changes and Save is never
    // reached.
    writeSlots(DnArrayEvents, slots());
    DnArrayEvents.Save();
}

void RemindersPanel::switchOffAndSave(int n) {
    // With auto-save on, the toggle has already saved once. The explicit save covers the case
    // where auto-save is off.
    row(n).onBox->setChecked(false);
    SaveEvents();
}

void RemindersPanel::ResetEvents() {
    // The rows change first; saving each of their changes on the way would
    // only write the same file again and again before the final save.
    const bool autoSave = std::exchange(EventsAutoSave, false);
    showSlots(Slots{});
    EventsAutoSave = autoSave;
    // The reset slots are written directly, whatever the rows' signals did while auto-save was
    // held off.
    writeSlots(DnArrayEvents, Slots{});
    DnArrayEvents.Save();
}

void RemindersPanel::OpenEventDialog(int slot, int action) {
    // The top bar stays hidden for as long as the editor replaces the rows, and closeEditor shows
    // it again.
    host.hideTopBar();
    EditedSlot = slot;
    EditedAction = action;
    sLabel1->setText(QStringLiteral("Připomínka č.%1").arg(slot));
    sLabel1->adjustSize();
    // The editor always opens blank, whatever the slot held before: no text, no beep, not every
    // day, and the first station when there is one.
    sEditMulti->clear();
    sCheckBoxBeep->setChecked(false);
    sCheckBoxRepeat->setChecked(false);
    if (sComboBoxEventRadio->count() > 0)
        sComboBoxEventRadio->setCurrentIndex(0);

    const ActionLook look = lookOf(action);
    sEditEventName->setText(actionName(action));
    sLabelMulti->setText(look.fieldLabel);
    sLabelMulti->adjustSize();
    sEditMulti->setVisible(look.textField);
    sComboBoxEventRadio->setVisible(look.stationSelector);
    sBitBtnLoad->setVisible(look.browse);
    sCheckBoxBeep->setVisible(look.beep);
    sPanel_2->hide();
    sPanel_2_Dialog->show();
}

// isVisible is also false while the whole window is hidden, not only when the editor is closed.
bool RemindersPanel::editorOpen() const {
    return sPanel_2_Dialog->isVisible();
}

void RemindersPanel::sBitBtnEventOkClick() {
    // The input goes into a copy, and details is replaced only after writeSlots has accepted the
    // joined slots.
    Slots changed = details;
    applyEditor(changed[static_cast<std::size_t>(EditedSlot - 1)], EditedAction,
                {sEditMulti->text(), sComboBoxEventRadio->currentIndex(),
                 sCheckBoxBeep->isChecked(), sCheckBoxRepeat->isChecked()});
    // Text the file cannot hold is refused before anything changes, and the
    // editor stays open for the user to mend it.
    Slots toSave = changed;
    // The rows' current values are joined in the same way slot() joins them, so the file receives
    // both halves of every slot.
    for (int n = 1; n <= slotCount; ++n)
        row(n).takeInto(toSave[static_cast<std::size_t>(n - 1)]);
    writeSlots(DnArrayEvents, toSave);
    details = changed;
    DnArrayEvents.Save();
    closeEditor();
}

void RemindersPanel::sBitBtnEventCancelClick() {
    closeEditor();
}

void RemindersPanel::closeEditor() {
    // This undoes OpenEventDialog's steps: the rows come back, the editor goes away and the top
    // bar returns.
    sPanel_2->show();
    sPanel_2_Dialog->hide();
    host.showTopBar();
}

void RemindersPanel::sBitBtnLoadClick() {
    // EditedAction tells the host which kind of file to offer. An empty result keeps the text the
    // field already holds.
    const QString chosen = host.chooseEventFile(EditedAction);
    if (!chosen.isEmpty())
        sEditMulti->setText(chosen);
}

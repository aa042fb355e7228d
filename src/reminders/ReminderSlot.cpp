/*
 * Maps action indices to their Czech names and phrases, and applies the reminder editor's input to
 * a slot. applyEditor first sets every detail back to Slot's defaults and stores the every-day
 * choice. It then fills in only the detail that the chosen action uses.
 */
#include "reminders/ReminderSlot.h"

namespace reminders {
namespace {

// Starting the radio and playing an audio file never take the editor's beep box, so their beep
// stays "0".
bool takesBeep(Action action) {
    return action != Action::StartRadio && action != Action::PlayAudio;
}

} // namespace

QString actionName(int action) {
    static const std::array<QString, actionCount> names = {
        QStringLiteral("Zobrazit upozornění"),  QStringLiteral("Spustit rádio"),
        QStringLiteral("Otevřít URL"),          QStringLiteral("Spustit program"),
        QStringLiteral("Přehrát audio soubor"), QStringLiteral("Vypnout počítač")};
    // An index outside 0 to 5 gives an empty text instead of reading past the array.
    return action >= 0 && action < actionCount ? names[static_cast<std::size_t>(action)]
                                               : QString();
}

QString actionPhrase(int action) {
    static const std::array<QString, actionCount> phrases = {
        QStringLiteral("zobrazí upozornění"), QStringLiteral("spustí rádio"),
        QStringLiteral("otevře URL"),         QStringLiteral("spustí program"),
        QStringLiteral("přehraje audio"),     QStringLiteral("vypne počítač")};
    return action >= 0 && action < actionCount ? phrases[static_cast<std::size_t>(action)]
                                               : QString();
}

void applyEditor(Slot& slot, int action, const EditorInput& input) {
    // The reset values come from a default-constructed Slot, so changing a default in Slot changes
    // what the editor clears to.
    const Slot reset;
    slot.messageText = reset.messageText;
    slot.stationIndex = reset.stationIndex;
    slot.url = reset.url;
    slot.programPath = reset.programPath;
    slot.audioPath = reset.audioPath;
    slot.beep = reset.beep;
    // This is set before the range check, so even an unknown action stores the every-day choice
    // while all other details stay reset.
    slot.everyDay = input.everyDay ? yes : no;
    if (action < 0 || action >= actionCount)
        return;
    const auto kind = static_cast<Action>(action);
    switch (kind) {
    case Action::ShowMessage:
        slot.messageText = input.text;
        break;
    case Action::StartRadio:
        // The selector's item index is stored as decimal text, so item 3 becomes "3".
        slot.stationIndex = QString::number(input.stationItem);
        break;
    case Action::OpenUrl:
        slot.url = input.text;
        break;
    case Action::StartProgram:
        slot.programPath = input.text;
        break;
    case Action::PlayAudio:
        slot.audioPath = input.text;
        break;
    case Action::ShutDown:
        break;
    }
    // ShutDown takes the beep box too, although it has no other detail.
    if (takesBeep(kind))
        slot.beep = input.beep ? yes : no;
}

} // namespace reminders

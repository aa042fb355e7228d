#pragma once

#include <QString>
#include <array>

// The program keeps eight reminders, slots 1 to 8. Each has an on-box, a date,
// a time of day, one of six actions and that action's details. The values are
// kept as the table file stores them: the details are texts compared exactly
// when a reminder fires, so a hand-edited file means what it says.
namespace reminders {

inline constexpr int slotCount = 8;

// The actions in the order of the row's selector, whose index is stored.
enum class Action { ShowMessage, StartRadio, OpenUrl, StartProgram, PlayAudio, ShutDown };
inline constexpr int actionCount = 6;

// The selector's item and the editor's title.
QString actionName(int action);
// The words that name the action inside the nearest-reminder line.
QString actionPhrase(int action);

inline const QString yes = QStringLiteral("-1");
inline const QString no = QStringLiteral("0");

struct Slot {
    bool enabled = false;
    QString date = QStringLiteral("01.01.2010"); // "dd.mm.yyyy"
    QString time = QStringLiteral("00:00");      // "hh:nn"
    int action = 0;
    QString messageText;
    QString stationIndex = no; // 0-based index into the station selector
    QString url;
    QString programPath;
    QString audioPath;
    QString beep = no;     // "-1" rings the signal sound first
    QString everyDay = no; // "0" once on its date, "-1" every day, else never

    friend bool operator==(const Slot&, const Slot&) = default;
};

// Slot n is element n - 1.
using Slots = std::array<Slot, slotCount>;

// A slot's details after the editor's OK: those of `action` taken from the
// editor, all others back to their reset values. `text` is the editor's text
// field, `stationItem` its station selector's item.
struct EditorInput {
    QString text;
    int stationItem = 0;
    bool beep = false;
    bool everyDay = false;
};
void applyEditor(Slot& slot, int action, const EditorInput& input);

} // namespace reminders

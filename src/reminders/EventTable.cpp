#include "reminders/EventTable.h"

#include "store/DnArray.h"
#include "store/YesNo.h"
#include "text/Cp1250.h"
#include "text/StorableText.h"

#include <QDate>
#include <QTime>
#include <optional>

namespace reminders {
namespace {

// Numbering starts at 1 so that column 0 stays empty. Cells are found by these numbers, so
// reordering the entries would read existing files into the wrong fields.
enum Column : quint32 {
    Enabled = 1,
    Date,
    Time,
    ActionIndex,
    MessageText,
    StationIndex,
    Url,
    ProgramPath,
    AudioPath,
    Beep,
    EveryDay,
};

// A cell the table holds, or nothing when its column or line lies beyond the
// table's size (no file at all, or one written smaller).
std::optional<QString> cellOf(const DnArray& table, Column column, int slot) {
    // The size check comes before GetCell, so a table written with only 5 lines reads slots 5 to 8
    // as absent.
    const auto line = static_cast<quint32>(slot);
    if (column >= table.Columns() || line >= table.Lines())
        return std::nullopt;
    return cp1250::decode(table.GetCell(column, line));
}

// The date field shows only real dates, the time field only real times.
bool isDate(const QString& text) {
    // Parsing also rejects impossible dates such as 31.02.2020, so such a cell keeps the reset
    // date.
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).isValid();
}

// A time such as 24:00 is rejected and the cell keeps the reset time.
bool isTime(const QString& text) {
    return QTime::fromString(text, QStringLiteral("HH:mm")).isValid();
}

// Surrounding spaces are allowed, so " 3 " gives 3. Texts such as "6", "-1" or "x" give nothing.
std::optional<int> actionIn(const QString& text) {
    bool isNumber = false;
    const int action = text.trimmed().toInt(&isNumber);
    if (isNumber && action >= 0 && action < actionCount)
        return action;
    return std::nullopt;
}

// Only the four free-text details are checked. The station index, beep and every-day texts are
// written without this check.
void requireStorable(const Slot& slot) {
    const auto check = [](const QString& value, const QString& what) {
        cp1250::requireStorable(value, what, QStringLiteral("events.arr"));
    };
    check(slot.messageText, QStringLiteral("Text upozornění"));
    check(slot.url, QStringLiteral("URL"));
    check(slot.programPath, QStringLiteral("Umístění programu"));
    check(slot.audioPath, QStringLiteral("Umístění audio souboru"));
}

} // namespace

Slots readSlots(const DnArray& table) {
    Slots slots;
    for (int n = 1; n <= slotCount; ++n) {
        // Starts with the reset values; what the table holds replaces them.
        Slot& slot = slots[static_cast<std::size_t>(n - 1)];
        const auto cell = [&](Column column) { return cellOf(table, column, n); };
        // A cell that is no yes/no value leaves the reset value, which is off.
        if (const auto on = cell(Enabled); on && readYesNo(*on))
            slot.enabled = *readYesNo(*on);
        if (const auto date = cell(Date); date && isDate(*date))
            slot.date = *date;
        if (const auto time = cell(Time); time && isTime(*time))
            slot.time = *time;
        // A text that is no number from 0 to 5 keeps the reset action 0.
        if (const auto action = cell(ActionIndex); action && actionIn(*action))
            slot.action = *actionIn(*action);
        // Details are taken unchecked whenever the cell exists, even when empty. An empty
        // station-index cell therefore gives "" rather than the reset "0".
        const auto detail = [&](Column column, QString& value) {
            if (const auto text = cell(column))
                value = *text;
        };
        detail(MessageText, slot.messageText);
        detail(StationIndex, slot.stationIndex);
        detail(Url, slot.url);
        detail(ProgramPath, slot.programPath);
        detail(AudioPath, slot.audioPath);
        detail(Beep, slot.beep);
        detail(EveryDay, slot.everyDay);
    }
    return slots;
}

void writeSlots(DnArray& table, const Slots& slots) {
    // Every slot is checked before the table is touched, so a refused detail leaves the table
    // exactly as it was.
    for (const Slot& slot : slots)
        requireStorable(slot);
    // The table only grows: a larger table keeps its extra columns and lines untouched.
    if (table.Columns() < tableColumns)
        table.setColumns(tableColumns);
    if (table.Lines() < tableLines)
        table.setLines(tableLines);
    for (int n = 1; n <= slotCount; ++n) {
        const Slot& slot = slots[static_cast<std::size_t>(n - 1)];
        const auto line = static_cast<quint32>(n);
        const auto put = [&](Column column, const QString& text) {
            table.SetCell(column, line, cp1250::encode(text));
        };
        // The on-box cell gets yesNoText's text directly, without the Windows-1250 encoding the
        // other cells go through.
        table.SetCell(Enabled, line, yesNoText(slot.enabled));
        put(Date, slot.date);
        put(Time, slot.time);
        put(ActionIndex, QString::number(slot.action));
        put(MessageText, slot.messageText);
        put(StationIndex, slot.stationIndex);
        put(Url, slot.url);
        put(ProgramPath, slot.programPath);
        put(AudioPath, slot.audioPath);
        put(Beep, slot.beep);
        put(EveryDay, slot.everyDay);
    }
}

} // namespace reminders

// The user's holiday list (svatky.txt) as the program loads it: the input is
// the whole file, edited by hand or brought from a backup. Today's holiday,
// the calendar's bold days and the list's names are read from it; a list
// read whole is saved and read back unchanged.
#include "FuzzSupport.h"
#include "calendar/BoldDays.h"
#include "calendar/HolidayList.h"
#include "core/UserError.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::InputFolder folder;
    const QString path = folder.write(QStringLiteral("svatky.txt"), data, size);

    HolidayList list(path);
    list.load();
    const QStringList entries = list.entries();
    for (const QString& key : {QStringLiteral("24.12"), QStringLiteral("29.02"),
                               QStringLiteral("01.01"), QStringLiteral("")})
        HolidayOn(entries, key);
    for (int month = 1; month <= 12; ++month) {
        try {
            const quint32 bold = BoldDaysOfMonth(entries, month);
            require(bold >> 31 == 0);
        } catch (const UserError&) {
            // A damaged day key is the user's to mend; the message says which.
        }
    }
    for (const QString& entry : entries) {
        require(!entry.contains(u'\r') && !entry.contains(u'\n'));
        EntryName(entry);
    }

    if (list.isCut())
        return 0;
    // Saved (as after an edit) and read again, the list is the same.
    list.save();
    HolidayList reread(path);
    reread.load();
    require(reread.entries() == entries);
    return 0;
}

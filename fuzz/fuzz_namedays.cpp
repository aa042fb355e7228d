// The name-day table (jmeniny.txt) as the today line reads it: the input is
// the whole file. Each day's names are one line's text after its key.
#include "FuzzSupport.h"
#include "calendar/NameDays.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::InputFolder folder;
    folder.write(QStringLiteral("jmeniny.txt"), data, size);
    for (const QString& key : {QStringLiteral("24.12"), QStringLiteral("29.02"),
                               QStringLiteral("01.01"), QStringLiteral("")}) {
        const QString names = LookupNameDay(folder.path(), key);
        require(!names.contains(u'\n'));
        require(names.size() <= static_cast<qsizetype>(size));
    }
    return 0;
}

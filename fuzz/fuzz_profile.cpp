// The private-profile file (Velotamix.INI) as the program reads and writes it:
// the input is the whole file, edited by hand or cut short. Whatever it holds,
// a value written must read back after the file is saved and read again, and
// no other value the program reads may change.
#include "FuzzSupport.h"
#include "profile/ProfileFile.h"

using fuzzing::require;

namespace {

// Names the program uses, and what a hand edit may give them.
const QString sections[] = {QStringLiteral("Velotamix"), QStringLiteral("velotamix"),
                            QStringLiteral("Placement"), QStringLiteral("")};
const QString keys[] = {QStringLiteral("NormPos"), QStringLiteral("normpos"),
                        QStringLiteral("State"), QStringLiteral("sButton8_Hint"),
                        QStringLiteral("")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::InputFolder folder;
    const QString path = folder.write(QStringLiteral("Velotamix.INI"), data, size);
    ProfileFile profile(path);
    for (const QString& section : sections)
        for (const QString& key : keys)
            require(profile.read(section, key).size() <= ProfileFile::maxValueLength);

    const QString written = QStringLiteral("12,34,356,264");
    profile.write(QStringLiteral("Velotamix"), QStringLiteral("NormPos"), written);
    // Values of other keys as they read before the save.
    QStringList others;
    for (const QString& key : keys)
        others.append(profile.read(QStringLiteral("Placement"), key));
    profile.commit();

    ProfileFile reread(path);
    require(reread.read(QStringLiteral("Velotamix"), QStringLiteral("NormPos")) == written);
    require(reread.read(QStringLiteral("VELOTAMIX"), QStringLiteral("normpos")) == written);
    QStringList othersAfter;
    for (const QString& key : keys)
        othersAfter.append(reread.read(QStringLiteral("Placement"), key));
    require(othersAfter == others);
    return 0;
}

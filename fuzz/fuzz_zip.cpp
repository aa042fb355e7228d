// Backup archives as a restore reads them: the input is the whole archive,
// which may come from anywhere the user picks a file.
#include "FuzzSupport.h"
#include "backup/BackupFiles.h"
#include "backup/ZipArchive.h"

using fuzzing::require;

namespace {

// The entries are backed-up files, each at most once and in their order,
// none larger than the limit.
void requireBackedUpFiles(const backup::Unpacked& unpacked) {
    std::size_t next = 0;
    for (const backup::ArchiveEntry& entry : unpacked.entries) {
        while (next < backup::backedUpFiles.size() && backup::backedUpFiles[next] != entry.name)
            ++next;
        require(next < backup::backedUpFiles.size());
        ++next;
        require(entry.bytes.size() <= backup::entryLimit);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray archive =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const backup::Unpacked unpacked = backup::unpackArchive(archive);
    if (unpacked.refusal) {
        require(unpacked.entries.empty());
        return 0;
    }
    require(!unpacked.entries.empty());
    requireBackedUpFiles(unpacked);

    // What a restore accepts, a backup writes again and a restore reads back
    // unchanged.
    const backup::Unpacked again = backup::unpackArchive(backup::packArchive(unpacked.entries));
    require(!again.refusal);
    require(again.entries.size() == unpacked.entries.size());
    for (std::size_t i = 0; i < again.entries.size(); ++i) {
        require(again.entries[i].name == unpacked.entries[i].name);
        require(again.entries[i].bytes == unpacked.entries[i].bytes);
    }
    return 0;
}

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The ZIP work of backup and restore, in memory: the caller reads and writes
// the files, so that every file the program writes is saved atomically and
// nothing is replaced before the whole archive has been checked.
namespace backup {

struct ArchiveEntry {
    QString name;
    QByteArray bytes;
    // The entry's time as archivers show it: the file's last change. An
    // invalid time is stored as the earliest a ZIP entry can carry.
    QDateTime modified;
};

// A ZIP archive holding `entries` in their order, each under its bare name,
// deflated, as a regular file readable by everyone. Throws UserError when
// libzip cannot make it (no memory).
QByteArray packArchive(const std::vector<ArchiveEntry>& entries);

// Why an archive gives back nothing.
enum class Refusal {
    NotZip,         // no ZIP archive at all, or cut short before its directory
    Damaged,        // a backed-up file's data is broken (bad checksum, cut short)
    Encrypted,      // a backed-up file is encrypted
    TooLarge,       // a backed-up file is larger than entryLimit
    UnknownMethod,  // a backed-up file is compressed in a way libzip does not read
    NoBackedUpFile, // none of the four files is in the archive
};

struct Unpacked {
    // The backed-up files the archive holds, in the order of backedUpFiles,
    // each read completely and checked against its checksum and size. Empty
    // when the archive is refused.
    std::vector<ArchiveEntry> entries;
    std::optional<Refusal> refusal;
    // The file a refusal is about, where it is about one.
    QString refusedEntry;
};

// Reads the four backed-up files out of `archive`. Only entries named
// exactly by the bare names count: an entry stored under a folder ("dir/",
// "../", "/etc/") is somebody else's, and a symbolic link or folder of that
// name is no file. Other entries are never read. One broken, encrypted or
// oversized backed-up file refuses the whole archive, so a restore is all
// of it or nothing.
Unpacked unpackArchive(const QByteArray& archive);

} // namespace backup

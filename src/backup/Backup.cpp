/*
 * Copies the listed data files into a zip archive and back. writeBackup reads each file under a
 * size cap, turns unreadable or oversized ones into problem texts and saves the packed archive
 * through saveAtomically; restoreBackup reads the archive under its own cap, lets unpackArchive
 * refuse it whole, then writes the entries one by one. Both return a Report whose count is the
 * files archived or restored and whose problems are the texts for the user.
 */
#include "backup/Backup.h"

#include "backup/BackupFiles.h"
#include "backup/BackupMessages.h"
#include "backup/ZipArchive.h"
#include "core/AtomicSave.h"
#include "core/UserError.h"
#include "text/BoundedLines.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <variant>

namespace backup {

namespace {

// The outcomes of reading one file; only the bytes case carries content, and Unreadable carries
// the system's error text.
struct Missing {};
struct Unreadable {
    QString reason;
};
struct TooLarge {};
using FileReading = std::variant<QByteArray, Missing, Unreadable, TooLarge>;

// Up to `limit` bytes of the file at `path`; one more byte tells that the
// file goes on past the limit.
FileReading readFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.exists())
        return Missing{};
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable{file.errorString()};
    // With a limit of 100, up to 101 bytes are read; getting all 101 proves the file is longer
    // than the limit without loading the rest.
    QByteArray bytes = readAtMost(file, limit + 1);
    // A read error found after opening is reported the same way as a failed open.
    if (file.error() != QFileDevice::NoError)
        return Unreadable{file.errorString()};
    if (bytes.size() > limit)
        return TooLarge{};
    return bytes;
}

} // namespace

QString proposedArchiveName(const QDate& day) {
    // Two digits each of year, month and day follow the fixed prefix, so the names sort by date.
    return QStringLiteral("velotam-zaloha-") + day.toString(QStringLiteral("yyMMdd"));
}

Report writeBackup(const QString& dataFolder, const QString& archivePath) {
    Report report;
    std::vector<ArchiveEntry> entries;
    for (const QLatin1StringView name : backedUpFiles) {
        const QString path = dataFolder + name;
        FileReading reading = readFile(path, entryLimit);
        // Missing files are skipped with no problem text, so a data folder lacking some listed
        // files still backs up the rest.
        if (auto* bytes = std::get_if<QByteArray>(&reading))
            entries.push_back({name, std::move(*bytes), QFileInfo(path).lastModified()});
        else if (const auto* unreadable = std::get_if<Unreadable>(&reading))
            report.problems << texts::fileUnreadable(name, unreadable->reason);
        else if (std::holds_alternative<TooLarge>(reading))
            report.problems << texts::fileTooLarge(name);
    }
    // With nothing read, no archive is written and any file already at archivePath stays as it
    // was.
    if (entries.empty())
        return report;
    // A UserError from packing or saving becomes a problem text instead of leaving the function.
    try {
        if (const std::optional<QString> failure =
                saveAtomically(archivePath, packArchive(entries))) {
            report.problems << texts::archiveNotSaved(archivePath, *failure);
            return report;
        }
    } catch (const UserError& e) {
        report.problems << e.text();
        return report;
    }
    // count is set only after the save succeeds, so any failed save reports 0.
    report.count = static_cast<int>(entries.size());
    return report;
}

Report restoreBackup(const QString& archivePath, const QString& dataFolder) {
    Report report;
    const FileReading reading = readFile(archivePath, archiveLimit);
    if (std::holds_alternative<Missing>(reading)) {
        // A missing archive gets the system's error text for ENOENT, the same kind of reason an
        // open failure carries.
        report.problems << texts::archiveUnreadable(archivePath, qt_error_string(ENOENT));
        return report;
    }
    if (const auto* unreadable = std::get_if<Unreadable>(&reading)) {
        report.problems << texts::archiveUnreadable(archivePath, unreadable->reason);
        return report;
    }
    if (std::holds_alternative<TooLarge>(reading)) {
        report.problems << texts::archiveTooLarge(archivePath);
        return report;
    }

    const Unpacked unpacked = unpackArchive(std::get<QByteArray>(reading));
    // A refused archive is rejected whole before any file is written, naming the entry it stopped
    // at.
    if (unpacked.refusal) {
        report.problems << texts::refused(archivePath, *unpacked.refusal, unpacked.refusedEntry);
        return report;
    }
    // Entries are written in archive order; at the first failure the loop stops, files written
    // before it stay restored and count says how many.
    for (const ArchiveEntry& entry : unpacked.entries) {
        if (const std::optional<QString> failure =
                saveAtomically(dataFolder + entry.name, entry.bytes)) {
            report.problems << texts::notRestored(entry.name, *failure);
            break;
        }
        ++report.count;
    }
    return report;
}

} // namespace backup

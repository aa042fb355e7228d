#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Backup and restore of the user's four data files (backedUpFiles) as one
// ZIP archive. Both operations work on whole files and say what they did in
// a report; they show nothing themselves.
namespace backup {

// The name a backup proposes: "velotam-zaloha-" and the day as yymmdd, with
// no extension ("velotam-zaloha-250314" on 14 March 2025).
QString proposedArchiveName(const QDate& day);

struct Report {
    // How many files the operation stored in the archive or gave back.
    int count = 0;
    // What the user must be told went wrong, one message each, in Czech.
    QStringList problems;
};

// Packs the backed-up files of `dataFolder` (ending in "/") into a new
// archive at `archivePath`. A file that is missing is left out and not
// counted; one that cannot be read or is too large is left out with a
// problem. The archive is written beside its place and replaces a file there
// only once it is complete; with no file to store, nothing is written.
Report writeBackup(const QString& dataFolder, const QString& archivePath);

// Gives the backed-up files the archive at `archivePath` holds back to
// `dataFolder`. Nothing is replaced until every one of them has been read
// whole and checked; a file the archive lacks keeps its current content, and
// an archive that is refused changes nothing. Each file is then replaced
// atomically; if one cannot be, it and those after it stay as they were.
Report restoreBackup(const QString& archivePath, const QString& dataFolder);

} // namespace backup

/*
 * Builds the Czech texts that backup and restore report to the user. Every restore refusal ends
 * with the shared sentence that nothing was restored, because a refused archive changes no file;
 * the per-file restore failure and the backup texts do not carry it. Limits from BackupFiles.h are
 * shown in whole mebibytes.
 */
#include "backup/BackupMessages.h"

#include "backup/BackupFiles.h"

#include <QStringList>

namespace backup::texts {

namespace {

const QString nothingRestored = QStringLiteral(" Nic nebylo obnoveno.");

// Whole mebibytes, rounded down: entryLimit gives "4" and archiveLimit gives "64".
QString mebibytes(qint64 bytes) {
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

QString refused(const QString& archive, Refusal refusal, const QString& entry) {
    switch (refusal) {
    case Refusal::NotZip:
        return QStringLiteral("Soubor \"%1\" není archiv ZIP, nebo není celý.").arg(archive) +
               nothingRestored;
    case Refusal::Damaged:
        // An empty entry means the archive as a whole is damaged, not one file in it.
        if (entry.isEmpty())
            return QStringLiteral("Archiv \"%1\" je poškozený.").arg(archive) + nothingRestored;
        return QStringLiteral("Archiv \"%1\" je poškozený: soubor \"%2\" v něm nelze celý přečíst.")
                   .arg(archive, entry) +
               nothingRestored;
    case Refusal::Encrypted:
        // The text names %2 first, yet arg(archive, entry) still fills %1 with the archive and %2
        // with the entry, since multi-argument arg goes by placeholder number.
        return QStringLiteral("Soubor \"%2\" je v archivu \"%1\" zašifrovaný; zašifrované "
                              "soubory program neobnovuje.")
                   .arg(archive, entry) +
               nothingRestored;
    case Refusal::TooLarge:
        return QStringLiteral("Soubor \"%2\" v archivu \"%1\" je větší než %3 MiB; tak velký "
                              "soubor záloha programu neobsahuje.")
                   .arg(archive, entry, mebibytes(entryLimit)) +
               nothingRestored;
    case Refusal::UnknownMethod:
        return QStringLiteral("Soubor \"%2\" je v archivu \"%1\" zkomprimovaný způsobem, který "
                              "program nezná.")
                   .arg(archive, entry) +
               nothingRestored;
    case Refusal::NoBackedUpFile: {
        // Lists every name in backedUpFiles, joined by ", ", so the user sees which files a backup
        // holds.
        QStringList names;
        for (const QLatin1StringView name : backedUpFiles)
            names << name;
        return QStringLiteral("Archiv \"%1\" neobsahuje žádný ze zálohovaných souborů (%2).")
                   .arg(archive, names.join(QStringLiteral(", "))) +
               nothingRestored;
    }
    }
    // Reached only for a value outside the six enumerators, since each case returns.
    return QStringLiteral("Archiv \"%1\" nelze obnovit.").arg(archive) + nothingRestored;
}

QString archiveTooLarge(const QString& archive) {
    return QStringLiteral("Soubor \"%1\" je větší než %2 MiB; záloha programu to není.")
               .arg(archive, mebibytes(archiveLimit)) +
           nothingRestored;
}

QString archiveUnreadable(const QString& archive, const QString& reason) {
    return QStringLiteral("Soubor \"%1\" nelze otevřít (%2).").arg(archive, reason) +
           nothingRestored;
}

QString notRestored(const QString& file, const QString& reason) {
    // Carries no nothing-restored sentence, because the files before this one have already been
    // replaced.
    return QStringLiteral("Soubor \"%1\" nelze obnovit (%2); ten a soubory za ním zůstaly, "
                          "jak byly.")
        .arg(file, reason);
}

QString fileUnreadable(const QString& file, const QString& reason) {
    return QStringLiteral("Soubor \"%1\" nelze přečíst (%2); v záloze chybí.").arg(file, reason);
}

QString fileTooLarge(const QString& file) {
    return QStringLiteral("Soubor \"%1\" je větší než %2 MiB; v záloze chybí.")
        .arg(file, mebibytes(entryLimit));
}

QString archiveNotSaved(const QString& archive, const QString& reason) {
    return QStringLiteral("Zálohu \"%1\" nelze uložit (%2).").arg(archive, reason);
}

} // namespace backup::texts

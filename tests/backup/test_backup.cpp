/*
 * Tests the backup module against a temporary folder. writeBackup packs the four data files into a
 * ZIP, and restoreBackup puts an archive's entries back into the data folder. Each test checks the
 * Report's count and problem messages and then the bytes left on disk, file by file, against the
 * old or the new content. Archives written by the program are read back with unzip and python3.
 * Broken and hostile archives come from TestArchives. FileSizeLimit makes writes fail as on a full
 * disk, and a forked child running as "nobody" meets a folder it may not write.
 */
#include "FileSizeLimit.h"
#include "TestArchives.h"
#include "backup/Backup.h"
#include "backup/BackupFiles.h"
#include "backup/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using testarchives::Entry;
using testarchives::zipOf;

namespace {

// The four files a backup covers, in the order writeBackup stores them; listings are compared with
// this list directly.
const QStringList fileNames{"radiostations.txt", "svatky.txt", "events.arr", "settings.ini"};

// The user's files as they are now, and as a backup holds them: Windows-1250
// text with CR LF, and tables with their cell separators.
QByteArray oldContent(const QString& name) {
    if (name == u"radiostations.txt")
        return "http://127.0.0.1:8000/a.mp3\r\n\xc8"
               "esk\xfd rozhlas\r\nzku\x9a"
               "ebn\xed\r\n";
    if (name == u"svatky.txt")
        return "24.12 \x8at\xec"
               "dr\xfd den\r\n";
    if (name == u"events.arr")
        return "TMWDA0001200009\x1e\x1e-1\x1e"
               "24.12.2026\x1e"
               "18:00\x1e";
    // settings.ini, and any other name, falls through to this content.
    return "TMWDA0000200002\x1e\x1e"
           "0\x1e";
}

// Every file's new content differs from its old content, so comparing bytes shows whether a
// restore replaced a file or left it alone.
QByteArray newContent(const QString& name) {
    if (name == u"radiostations.txt")
        return "http://127.0.0.1:8000/b.ogg\r\nRadio Wave\r\nnov\xe1 stanice\r\n";
    if (name == u"svatky.txt")
        return "01.05 Sv\xe1tek pr\xe1"
               "ce\r\n14.03 Narozeniny\r\n";
    if (name == u"events.arr")
        return "TMWDA0001200009\x1e\x1e-1\x1e"
               "14.03.2025\x1e"
               "07:30\x1e"
               "0\x1e"
               "Budi\x9a\x1e";
    return "TMWDA0000200002\x1e\x1e-1\x1e";
}

// A folder with the data folder "data/" inside, so that a file written
// outside the data folder would show beside it.
class Folders {
public:
    // The trailing slash lets data() + name form a path inside the data folder.
    QString data() const { return root.path() + QStringLiteral("/data/"); }
    QString outside(const QString& name) const { return root.filePath(name); }

    // `root` is a member and already exists when the body runs, so "data" is created inside the
    // temporary folder.
    Folders() { QDir(root.path()).mkdir(QStringLiteral("data")); }

    void writeData(const QString& name, const QByteArray& bytes) const {
        write(data() + name, bytes);
    }
    QByteArray readData(const QString& name) const { return read(data() + name); }

    void writeOldFiles() const {
        for (const QString& name : fileNames)
            writeData(name, oldContent(name));
    }

    // QVERIFY and QCOMPARE return only from write on failure; the test is marked failed, but the
    // caller goes on.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        // "<missing>" compares unequal to any expected content, whereas an empty array would match
        // a file of zero length.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hidden and system files and subfolders are listed too, so a leftover temporary file, dotfile
    // or folder shows up.
    QStringList dataFolderListing() const {
        return QDir(data()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs |
                                          QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // QTemporaryDir deletes the folder and everything in it when Folders is destroyed.
    QTemporaryDir root;
};

std::vector<Entry> newEntries(const QStringList& names) {
    std::vector<Entry> entries;
    for (const QString& name : names)
        entries.push_back({name.toLatin1(), newContent(name)});
    return entries;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // After a 30 second timeout, a crash or a nonzero exit, the result is a "<... failed: ...>"
    // text. It never equals an expected listing, and the failed comparison then shows the tool's
    // standard error.
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The entries as `unzip -l` lists them: its name column, in order.
QStringList unzipListing(const QString& archive) {
    // The names sit between two dashed rules. Each row's last space-separated field is taken as
    // the name, which fits these names because none contains a space.
    QStringList names;
    bool inTable = false;
    for (const QString& line :
         run(QStringLiteral("unzip"), {QStringLiteral("-l"), archive}).split(u'\n')) {
        // The first dashed rule opens the table; the second ends the scan.
        if (line.startsWith(QStringLiteral("---------"))) {
            if (inTable)
                break;
            inTable = true;
            continue;
        }
        if (inTable)
            names << line.section(u' ', -1);
    }
    return names;
}

// Each entry as Python's zipfile sees it: its name, whether it is deflated,
// and whether its content checks; one line each.
QStringList pythonListing(const QString& archive) {
    // testzip returns None only when every entry's CRC checks. Otherwise the assertion makes
    // python3 exit nonzero, and run returns its failure text.
    const QString script =
        QStringLiteral("import sys, zipfile\n"
                       "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                       "    assert z.testzip() is None\n"
                       "    for i in z.infolist():\n"
                       "        print(i.filename, i.compress_type == zipfile.ZIP_DEFLATED)\n");
    return run(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Restores as a user who may read the data folder but not write it. Root
// writes anywhere, so as root the restore runs in a child process that has
// become "nobody"; the report comes back through a pipe.
backup::Report restoreIntoReadOnlyFolder(const Folders& folders, const QString& archive) {
    // The data folder becomes 0555: readable and enterable by everyone, writable by no one.
    QFile::setPermissions(folders.data(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // A user other than root is already refused by these permissions, so no child is needed.
    if (geteuid() != 0)
        return backup::restoreBackup(archive, folders.data());
    // The child must reach the folders: the temporary folder is the owner's only.
    QFile::setPermissions(folders.root.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    const passwd* nobody = getpwnam("nobody");
    int pipeEnds[2];
    if (nobody == nullptr || pipe(pipeEnds) != 0)
        return {.count = -1, .problems = {QStringLiteral("no user nobody or no pipe")}};
    const pid_t child = fork();
    // The group is dropped before the user, because once setuid succeeds the process can no longer
    // change its group.
    if (child == 0) {
        close(pipeEnds[0]);
        // If either step fails, the child still writes -1 and no text, and the parent reports
        // count -1.
        int count = -1;
        QByteArray text;
        if (setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0) {
            const backup::Report report = backup::restoreBackup(archive, folders.data());
            count = report.count;
            text = report.problems.join(u'\n').toUtf8();
        }
        (void)!write(pipeEnds[1], &count, sizeof count);
        (void)!write(pipeEnds[1], text.constData(), static_cast<size_t>(text.size()));
        // _exit ends the child at once, so it never returns into the test run or destroys its copy
        // of Folders, which would delete the temporary folder.
        _exit(0);
    }
    // The parent closes its write end so that readAll sees the end of the data once the child
    // exits.
    close(pipeEnds[1]);
    QFile answer;
    answer.open(pipeEnds[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const QByteArray bytes = answer.readAll();
    waitpid(child, nullptr, 0);
    // The child sends the count as sizeof(int) bytes in host order, then the problems as UTF-8
    // joined by newlines. Fewer bytes than an int leave count at -1.
    backup::Report report{.count = -1, .problems = {}};
    if (bytes.size() >= qsizetype{sizeof(int)}) {
        memcpy(&report.count, bytes.constData(), sizeof(int));
        const QString text = QString::fromUtf8(bytes.mid(sizeof(int)));
        // An empty text stays an empty list rather than a list holding one empty string.
        if (!text.isEmpty())
            report.problems = text.split(u'\n');
    }
    return report;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proposedNameIsTheDayAsYymmdd() {
        // The name ends in two-digit year, month and day: 14 March 2025 gives 250314, and 1
        // December 2009 gives 091201.
        QCOMPARE(backup::proposedArchiveName(QDate(2025, 3, 14)),
                 QStringLiteral("velotam-zaloha-250314"));
        QCOMPARE(backup::proposedArchiveName(QDate(2009, 12, 1)),
                 QStringLiteral("velotam-zaloha-091201"));
    }

    void backupAndRestoreGiveTheSameBytes() {
        const Folders folders;
        folders.writeOldFiles();
        const QString archive = folders.outside(QStringLiteral("velotam-zaloha-250314"));

        const backup::Report written = backup::writeBackup(folders.data(), archive);
        QCOMPARE(written.problems, QStringList());
        QCOMPARE(written.count, 4);

        // Any archiver reads it: the four bare names, in order, deflated.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QFAIL("the tests need unzip (tools/dev.sh installs it)");
        QCOMPARE(unzipListing(archive), fileNames);
        QCOMPARE(pythonListing(archive), (QStringList{"radiostations.txt True", "svatky.txt True",
                                                      "events.arr True", "settings.ini True"}));

        // Every file now holds new content, so the restore must replace all four to pass.
        for (const QString& name : fileNames)
            folders.writeData(name, newContent(name));
        const backup::Report restored = backup::restoreBackup(archive, folders.data());
        QCOMPARE(restored.problems, QStringList());
        QCOMPARE(restored.count, 4);
        for (const QString& name : fileNames)
            QCOMPARE(folders.readData(name), oldContent(name));
        // Nothing else was left in the data folder.
        QCOMPARE(folders.dataFolderListing(),
                 (QStringList{"events.arr", "radiostations.txt", "settings.ini", "svatky.txt"}));
    }

    void aMissingFileIsLeftOutAndNotCounted() {
        const Folders folders;
        folders.writeOldFiles();
        QVERIFY(QFile::remove(folders.data() + QStringLiteral("svatky.txt")));
        const QString archive = folders.outside(QStringLiteral("zaloha.zip"));

        const backup::Report report = backup::writeBackup(folders.data(), archive);
        QCOMPARE(report.problems, QStringList());
        QCOMPARE(report.count, 3);
        QCOMPARE(unzipListing(archive),
                 (QStringList{"radiostations.txt", "events.arr", "settings.ini"}));

        // With no file at all there is nothing to write.
        for (const QString& name : fileNames)
            QFile::remove(folders.data() + name);
        const QString empty = folders.outside(QStringLiteral("prazdna.zip"));
        // A count of 0 creates no archive file at all.
        QCOMPARE(backup::writeBackup(folders.data(), empty).count, 0);
        QVERIFY(!QFile::exists(empty));
    }

    void aFileTooLargeToRestoreIsNotBackedUp() {
        const Folders folders;
        folders.writeOldFiles();
        // One byte over entryLimit is refused at backup time, with a message naming the file; the
        // other three are still written.
        folders.writeData(QStringLiteral("svatky.txt"), QByteArray(backup::entryLimit + 1, 'x'));
        const QString archive = folders.outside(QStringLiteral("zaloha"));

        const backup::Report report = backup::writeBackup(folders.data(), archive);
        QCOMPARE(report.problems,
                 QStringList(
                     QStringLiteral("Soubor \"svatky.txt\" je větší než 4 MiB; v záloze chybí.")));
        QCOMPARE(report.count, 3);
        QCOMPARE(unzipListing(archive),
                 (QStringList{"radiostations.txt", "events.arr", "settings.ini"}));
    }

    void aBackupReplacesAnOldArchiveOnlyWhenComplete() {
        const Folders folders;
        folders.writeOldFiles();
        const QString archive = folders.outside(QStringLiteral("zaloha"));
        const QByteArray older = zipOf({{"events.arr", "older"}, {"notes.txt", "keep?"}});
        Folders::write(archive, older);

        // The disk fills up while the new archive is written: the old one stays.
        {
            // The archive is larger than 64 bytes, so writing it fails with EFBIG, as the expected
            // message shows.
            const FileSizeLimit limit(64);
            QVERIFY(limit.active());
            const backup::Report report = backup::writeBackup(folders.data(), archive);
            QCOMPARE(report.count, 0);
            QCOMPARE(report.problems, QStringList(QStringLiteral("Zálohu \"%1\" nelze uložit (%2).")
                                                      .arg(archive, qt_error_string(EFBIG))));
        }
        QCOMPARE(Folders::read(archive), older);
        // The old archive is intact, and no temporary file is left beside it.
        QCOMPARE(QDir(folders.root.path()).entryList(QDir::Files), QStringList{"zaloha"});

        // Once written, the archive is the new one whole: the old entries are gone.
        QCOMPARE(backup::writeBackup(folders.data(), archive).count, 4);
        // notes.txt from the older archive is gone; only the four backed-up names remain.
        QCOMPARE(unzipListing(archive), fileNames);
    }

    void brokenAndHostileArchives_data() {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("restored");
        // The message, with %1 for the archive's path; empty for none.
        QTest::addColumn<QString>("message");

        // All four files with new content: the base for the cut, damaged and re-labelled rows.
        const QByteArray whole = zipOf(newEntries(fileNames));
        // Every failing restore ends its message with this sentence.
        const QString nothing = QStringLiteral(" Nic nebylo obnoveno.");
        const QString noZip =
            QStringLiteral("Soubor \"%1\" není archiv ZIP, nebo není celý.") + nothing;
        const QString noFile =
            QStringLiteral("Archiv \"%1\" neobsahuje žádný ze zálohovaných souborů "
                           "(radiostations.txt, svatky.txt, events.arr, settings.ini).") +
            nothing;
        // "%2" is filled with replace, so that "%1" is left for brokenAndHostileArchives to fill
        // with the path; arg would fill the lowest-numbered placeholder, "%1", first.
        const auto tooLarge = [&](const char* entry) {
            return QStringLiteral("Soubor \"%2\" v archivu \"%1\" je větší než 4 MiB; tak velký "
                                  "soubor záloha programu neobsahuje.")
                       .replace(QStringLiteral("%2"), QLatin1String(entry)) +
                   nothing;
        };
        const QString encrypted =
            QStringLiteral("Soubor \"events.arr\" je v archivu \"%1\" zašifrovaný; "
                           "zašifrované soubory program neobnovuje.") +
            nothing;

        // Only the entries present are restored; a file missing from the archive keeps its old
        // content.
        QTest::newRow("some entries missing")
            << zipOf(newEntries({"radiostations.txt", "svatky.txt", "events.arr"})) << 3
            << QStringList{"radiostations.txt", "svatky.txt", "events.arr"} << QString();
        QTest::newRow("no events.arr: the reminders stay")
            << zipOf(newEntries({"radiostations.txt", "svatky.txt", "settings.ini"})) << 3
            << QStringList{"radiostations.txt", "svatky.txt", "settings.ini"} << QString();
        // An archive with only an end record has no entries at all.
        QTest::newRow("an empty archive") << zipOf({}) << 0 << QStringList() << noFile;
        // Both cuts drop the end record, so the data no longer reads as a ZIP.
        QTest::newRow("cut short") << whole.left(whole.size() / 2) << 0 << QStringList() << noZip;
        QTest::newRow("its end cut off")
            << whole.left(whole.size() - 10) << 0 << QStringList() << noZip;
        QTest::newRow("an empty file") << QByteArray() << 0 << QStringList() << noZip;
        // The bytes follow a fixed formula, so every run tests the same noise.
        QByteArray noise(4096, '\0');
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << noise << 0 << QStringList() << noZip;
        QTest::newRow("a text file")
            << oldContent(QStringLiteral("svatky.txt")) << 0 << QStringList() << noZip;
        // Count 0 with all four files still old means damage in the last entry keeps the earlier
        // entries from being written as well.
        QTest::newRow("damaged data in the last file: nothing replaced")
            << testarchives::withDamagedData(whole, "settings.ini") << 0 << QStringList()
            << QStringLiteral("Archiv \"%1\" je poškozený: soubor \"settings.ini\" v něm nelze "
                              "celý přečíst.") +
                   nothing;
        // Names with folder parts, or in a different case, match none of the four files; the
        // archive is treated as holding none of them.
        QTest::newRow("names with folders only") << zipOf({{"../events.arr", "evil"},
                                                           {"/tmp/svatky.txt", "evil"},
                                                           {"dir/events.arr", "evil"},
                                                           {"./settings.ini", "evil"},
                                                           {"../data/radiostations.txt", "evil"},
                                                           {"EVENTS.ARR", "evil"}})
                                                 << 0 << QStringList() << noFile;
        // Only the bare name svatky.txt is restored; the entries beside it are passed over without
        // a message.
        QTest::newRow("names with folders beside a true file")
            << zipOf({{"../events.arr", "evil"},
                      {"/svatky.txt", "evil"},
                      {"svatky.txt", newContent(QStringLiteral("svatky.txt"))}})
            << 1 << QStringList{"svatky.txt"} << QString();
        // The link entry is passed over; the row check also verifies that no data file became a
        // symbolic link.
        QTest::newRow("a symbolic link named events.arr")
            << zipOf({{"events.arr", "/etc/passwd", true},
                      {"svatky.txt", newContent(QStringLiteral("svatky.txt"))}})
            << 1 << QStringList{"svatky.txt"} << QString();
        // Cheap to build, since zerosArchive deflates only one MiB and repeats the block.
        QTest::newRow("1 GiB of zeros")
            << testarchives::zerosArchive("events.arr", 1ULL << 30, 1ULL << 30) << 0
            << QStringList() << tooLarge("events.arr");
        // The header claims 1 KiB, yet the same message as for the honest gibibyte is expected, so
        // the limit must hold on the content itself.
        QTest::newRow("1 GiB of zeros claiming 1 KiB")
            << testarchives::zerosArchive("svatky.txt", 1024, 1ULL << 30) << 0 << QStringList()
            << tooLarge("svatky.txt");
        QTest::newRow("one byte over the limit")
            << zipOf({{"events.arr", QByteArray(backup::entryLimit + 1, 'x')}}) << 0
            << QStringList() << tooLarge("events.arr");
        // Index 2 is events.arr, the file named in the `encrypted` message.
        std::vector<Entry> aes = newEntries(fileNames);
        aes[2].encryption = ZIP_EM_AES_256;
        QTest::newRow("an encrypted entry (AES)") << zipOf(aes) << 0 << QStringList() << encrypted;
        // This row is added only where libzip can encrypt with PKWARE (encode flag 1).
        if (zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1)) {
            std::vector<Entry> pkware = newEntries(fileNames);
            pkware[2].encryption = ZIP_EM_TRAD_PKWARE;
            QTest::newRow("an encrypted entry (PKWARE)")
                << zipOf(pkware) << 0 << QStringList() << encrypted;
        }
        QTest::newRow("an unknown compression")
            << testarchives::withMethod(whole, "svatky.txt", 6) << 0 << QStringList()
            << QStringLiteral("Soubor \"svatky.txt\" je v archivu \"%1\" zkomprimovaný způsobem, "
                              "který program nezná.") +
                   nothing;
    }

    void brokenAndHostileArchives() {
        QFETCH(QByteArray, archive);
        QFETCH(int, count);
        QFETCH(QStringList, restored);
        QFETCH(QString, message);
        const Folders folders;
        folders.writeOldFiles();
        const QString path = folders.outside(QStringLiteral("zaloha.zip"));
        Folders::write(path, archive);

        const backup::Report report = backup::restoreBackup(path, folders.data());

        // message.arg(path) fills the "%1" left in each row's message.
        QCOMPARE(report.problems,
                 message.isEmpty() ? QStringList() : QStringList(message.arg(path)));
        QCOMPARE(report.count, count);
        for (const QString& name : fileNames) {
            const QByteArray expected =
                restored.contains(name) ? newContent(name) : oldContent(name);
            QVERIFY2(folders.readData(name) == expected, qPrintable(name));
            QVERIFY2(!QFileInfo(folders.data() + name).isSymLink(), qPrintable(name));
        }
        // Nothing was written anywhere else.
        QCOMPARE(folders.dataFolderListing(),
                 (QStringList{"events.arr", "radiostations.txt", "settings.ini", "svatky.txt"}));
        // The root holds only the archive, so no entry was extracted beside the data folder.
        QCOMPARE(QDir(folders.root.path()).entryList(QDir::Files), QStringList{"zaloha.zip"});
    }

    void anArchiveThatCannotBeReadChangesNothing() {
        const Folders folders;
        folders.writeOldFiles();
        const QString missing = folders.outside(QStringLiteral("smazana.zip"));
        const QString folder = folders.outside(QStringLiteral("slozka"));
        QVERIFY(QDir().mkdir(folder));
        const QString huge = folders.outside(QStringLiteral("velka.zip"));
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // At archiveLimit + 1 bytes the file is refused for its size alone, which the 64 MiB
            // message reports.
            QVERIFY(file.resize(backup::archiveLimit + 1)); // sparse: costs no disk
        }

        QCOMPARE(backup::restoreBackup(missing, folders.data()).problems,
                 QStringList(QStringLiteral("Soubor \"%1\" nelze otevřít (%2). Nic nebylo "
                                            "obnoveno.")
                                 .arg(missing, qt_error_string(ENOENT))));
        const backup::Report ofFolder = backup::restoreBackup(folder, folders.data());
        QCOMPARE(ofFolder.count, 0);
        QCOMPARE(ofFolder.problems.size(), 1);
        // Only the start is compared; the reason in parentheses is not checked.
        QVERIFY2(ofFolder.problems[0].startsWith(
                     QStringLiteral("Soubor \"%1\" nelze otevřít (").arg(folder)),
                 qPrintable(ofFolder.problems[0]));
        QCOMPARE(backup::restoreBackup(huge, folders.data()).problems,
                 QStringList(QStringLiteral("Soubor \"%1\" je větší než 64 MiB; záloha programu "
                                            "to není. Nic nebylo obnoveno.")
                                 .arg(huge)));
        for (const QString& name : fileNames)
            QCOMPARE(folders.readData(name), oldContent(name));
    }

    void aReadOnlyDataFolderChangesNothing() {
        const Folders folders;
        folders.writeOldFiles();
        const QString archive = folders.outside(QStringLiteral("zaloha.zip"));
        Folders::write(archive, zipOf(newEntries(fileNames)));
        // The archive stays readable by others, so that "nobody" in the child can open it.
        QFile::setPermissions(archive, QFile::ReadOwner | QFile::ReadOther);

        const backup::Report report = restoreIntoReadOnlyFolder(folders, archive);
        // Write permission comes back so that QTemporaryDir can delete the folder afterwards.
        QFile::setPermissions(folders.data(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The first file cannot be written (EACCES), so the restore stops there with nothing
        // restored.
        QCOMPARE(report.problems,
                 QStringList(QStringLiteral("Soubor \"radiostations.txt\" nelze obnovit (%1); ten "
                                            "a soubory za ním zůstaly, jak byly.")
                                 .arg(qt_error_string(EACCES))));
        QCOMPARE(report.count, 0);
        for (const QString& name : fileNames)
            QCOMPARE(folders.readData(name), oldContent(name));
    }

    void aFullDiskStopsAtTheFileThatDoesNotFit() {
        const Folders folders;
        folders.writeOldFiles();
        // events.arr is the first file too large for what the disk has left.
        std::vector<Entry> entries = newEntries(fileNames);
        // The 200 extra bytes push events.arr past the 100-byte limit, while the two files before
        // it fit.
        entries[2].bytes += QByteArray(200, 'x');
        const QString archive = folders.outside(QStringLiteral("zaloha.zip"));
        Folders::write(archive, zipOf(entries));

        backup::Report report;
        {
            // The limit ends with this scope, before the files are read back and compared.
            const FileSizeLimit limit(100);
            QVERIFY(limit.active());
            report = backup::restoreBackup(archive, folders.data());
        }
        QCOMPARE(report.problems,
                 QStringList(QStringLiteral("Soubor \"events.arr\" nelze obnovit (%1); ten a "
                                            "soubory za ním zůstaly, jak byly.")
                                 .arg(qt_error_string(EFBIG))));
        // The restore stops at events.arr: the two files before it are new, while it and
        // settings.ini keep their old content.
        QCOMPARE(report.count, 2);
        QCOMPARE(folders.readData(QStringLiteral("radiostations.txt")),
                 newContent(QStringLiteral("radiostations.txt")));
        QCOMPARE(folders.readData(QStringLiteral("svatky.txt")),
                 newContent(QStringLiteral("svatky.txt")));
        QCOMPARE(folders.readData(QStringLiteral("events.arr")),
                 oldContent(QStringLiteral("events.arr")));
        QCOMPARE(folders.readData(QStringLiteral("settings.ini")),
                 oldContent(QStringLiteral("settings.ini")));
        // No partial or temporary file is left in the data folder.
        QCOMPARE(folders.dataFolderListing(),
                 (QStringList{"events.arr", "radiostations.txt", "settings.ini", "svatky.txt"}));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"

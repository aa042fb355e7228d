/*
 * Checks saveAtomically and removeUnfinishedSaves against real files in a TempDataFolder. A save
 * returns nullopt on success or the system's error text on failure. Each test checks the target's
 * bytes and, through filesIn, that no temporary file is left beside it. Failures are forced in
 * three ways: a file-size limit set in-process through FileSizeLimit, a forked child that the
 * limit kills, and folders the save cannot write into. The killed child's leftover shows the
 * temporary name form: target name, then ".velotamix-", then a suffix. removeUnfinishedSaves later
 * deletes exactly such leftovers.
 */
#include "FileSizeLimit.h"
#include "calendar/TempDataFolder.h"
#include "core/AtomicSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything in the folder, hidden files included: a temporary file left
// behind by a failed save shows up here.
QStringList filesIn(const TempDataFolder& folder) {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestAtomicSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesExactlyTheBytes_data();
    void savesExactlyTheBytes();
    void cutShortSaveKeepsTheOldFile_data();
    void cutShortSaveKeepsTheOldFile();
    void unwritableFolderIsReported_data();
    void unwritableFolderIsReported();
    void keepsPermissionsAndFollowsLinks();
    void saveKilledMidWayLeavesACopyTheNextStartRemoves();
    void onlyUnfinishedSavesAreRemoved();
};

void TestAtomicSave::savesExactlyTheBytes_data() {
    // An empty optional means no file exists before the save.
    QTest::addColumn<std::optional<QByteArray>>("old");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("new file") << std::optional<QByteArray>() << QByteArray("a\r\nb\r\n");
    // A 5000-byte old file replaced by five bytes shows that the old tail does not survive.
    QTest::newRow("longer old file")
        << std::optional<QByteArray>(QByteArray(5000, 'o')) << QByteArray("short");
    QTest::newRow("empty") << std::optional<QByteArray>(QByteArray("old")) << QByteArray();
    QTest::newRow("every byte value, larger than a write buffer")
        << std::optional<QByteArray>(QByteArray("old")) << [] {
               QByteArray bytes;
               // i % 256 cycles through all 256 byte values about 273 times, so a save that
               // changed any byte value or stopped early would differ.
               for (int i = 0; i < 70000; ++i)
                   bytes.append(static_cast<char>(i % 256));
               return bytes;
           }();
}

void TestAtomicSave::savesExactlyTheBytes() {
    QFETCH(std::optional<QByteArray>, old);
    QFETCH(QByteArray, bytes);
    const TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("file.txt"));
    if (old)
        folder.write(QStringLiteral("file.txt"), *old);

    const std::optional<QString> failure = saveAtomically(path, bytes);

    // value_or gives the message an empty text when failure is empty, since the message argument
    // is built whether or not the check fails.
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    QCOMPARE(folder.read(QStringLiteral("file.txt")), bytes);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("file.txt")});
}

void TestAtomicSave::cutShortSaveKeepsTheOldFile_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");

    // Qt holds a small file in its buffer until the flush, and writes a large
    // one at once: the limit stops each at a different step.
    QTest::newRow("stopped in the final flush") << 8 << 64;
    QTest::newRow("stopped in the write") << 64 * 1024 << 256 * 1024;
}

void TestAtomicSave::cutShortSaveKeepsTheOldFile() {
    QFETCH(int, limit);
    QFETCH(int, size);
    const TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("file.txt"));
    // CRLF and non-ASCII bytes make any rewrite of the old file, not just a truncation, show in
    // the comparison below.
    const QByteArray old("old\r\n\x81\xFF\r\n");
    folder.write(QStringLiteral("file.txt"), old);
    const QByteArray bytes(size, 'n');

    std::optional<QString> failure;
    {
        // The braces end fileSizeLimit's life before the retry below, which expects the same save
        // to pass.
        const FileSizeLimit fileSizeLimit(static_cast<rlim_t>(limit));
        QVERIFY(fileSizeLimit.active());
        failure = saveAtomically(path, bytes);
    }

    // Qt alone would say "Unknown error" here.
    QCOMPARE(failure, std::optional<QString>(qt_error_string(EFBIG)));
    // The old bytes survive and no temporary file is left, even though the save failed part way.
    QCOMPARE(folder.read(QStringLiteral("file.txt")), old);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("file.txt")});

    // Without the limit the same save goes through.
    QCOMPARE(saveAtomically(path, bytes), std::nullopt);
    QCOMPARE(folder.read(QStringLiteral("file.txt")), bytes);
}

void TestAtomicSave::unwritableFolderIsReported_data() {
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<int>("systemError");

    QTest::newRow("folder is a regular file") << QStringLiteral("file-in-the-way") << ENOTDIR;
    QTest::newRow("folder is missing") << QStringLiteral("missing") << ENOENT;
    QTest::newRow("folder is read-only") << QStringLiteral("read-only") << EACCES;
}

void TestAtomicSave::unwritableFolderIsReported() {
    QFETCH(QString, folderName);
    QFETCH(int, systemError);
    // Root ignores the folder's permission bits, so the EACCES row cannot fail there.
    if (systemError == EACCES && geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    const TempDataFolder folder;
    folder.write(QStringLiteral("file-in-the-way"), "x");
    const QString readOnly = folder.file(QStringLiteral("read-only"));
    QVERIFY(QDir().mkdir(readOnly));
    // The owner may list and enter read-only but not create files in it.
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));

    // For "file-in-the-way" the path runs through a regular file, which gives ENOTDIR.
    const QString path = folder.file(folderName + QStringLiteral("/file.txt"));
    const std::optional<QString> failure = saveAtomically(path, "bytes");

    // Write permission comes back before any check, since a failed QCOMPARE returns at once and
    // would leave the folder read-only.
    QVERIFY(
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(failure, std::optional<QString>(qt_error_string(systemError)));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(folder.read(QStringLiteral("file-in-the-way")), QByteArray("x"));
}

void TestAtomicSave::keepsPermissionsAndFollowsLinks() {
    const TempDataFolder folder;
    folder.write(QStringLiteral("real.txt"), "old");
    const QString real = folder.file(QStringLiteral("real.txt"));
    const QString link = folder.file(QStringLiteral("link.txt"));
    QVERIFY(QFile::link(real, link));
    // Owner read and write plus group read makes mode 0640, which must still hold after the save.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    QCOMPARE(saveAtomically(link, "new"), std::nullopt);

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(folder.read(QStringLiteral("real.txt")), QByteArray("new"));
    struct stat saved {};
    QCOMPARE(::stat(QFile::encodeName(real).constData(), &saved), 0);
    // Masking with 07777 drops the file-type bits, leaving the permission, setuid, setgid and
    // sticky bits to compare.
    QCOMPARE(saved.st_mode & 07777, mode_t{0640});
}

void TestAtomicSave::saveKilledMidWayLeavesACopyTheNextStartRemoves() {
    const TempDataFolder folder;
    const QByteArray old("old\r\n");
    folder.write(QStringLiteral("svatky.txt"), old);
    const QString path = folder.file(QStringLiteral("svatky.txt"));

    // A process killed while it writes: the system ends it with SIGXFSZ the
    // moment the file passes the size limit.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // With SIGXFSZ at its default action, passing the limit ends the child; if the signal were
        // ignored, the write would instead fail with EFBIG, as in cutShortSaveKeepsTheOldFile.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        // A 4096-byte limit against a 1 MiB save makes the kill land mid-write.
        setrlimit(RLIMIT_FSIZE, &limit);
        (void)saveAtomically(path, QByteArray(1 << 20, 'n'));
        // _exit skips exit handlers in this copy of the test process; reaching it at all fails the
        // WIFSIGNALED check.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGXFSZ);

    QCOMPARE(folder.read(QStringLiteral("svatky.txt")), old);
    const QStringList left = filesIn(folder);
    // Two entries: the untouched svatky.txt and the temporary file the killed save left.
    QCOMPARE(left.size(), 2);
    const QString leftover = left.filter(QStringLiteral(".velotamix-")).value(0);
    QVERIFY2(leftover.startsWith(QStringLiteral("svatky.txt.velotamix-")), qPrintable(leftover));

    // removeUnfinishedSaves returns the names it deleted, here just the leftover.
    QCOMPARE(removeUnfinishedSaves(folder.path()), QStringList{leftover});
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("svatky.txt")});
    QCOMPARE(folder.read(QStringLiteral("svatky.txt")), old);
}

void TestAtomicSave::onlyUnfinishedSavesAreRemoved() {
    const TempDataFolder folder;
    // Together with the kept names, these pin the rule for a leftover: some name, then
    // ".velotamix-", then exactly six letters or digits, and nothing after.
    const QStringList unfinished = {QStringLiteral("events.arr.velotamix-x3Fq9Z"),
                                    QStringLiteral("Velotamix.INI.velotamix-000000")};
    // The user's own files, whatever they look like.
    const QStringList kept = {QStringLiteral("events.arr"),
                              QStringLiteral("svatky.txt.backup"),       // six letters, no marker
                              QStringLiteral("svatky.txt.Ab12Cd"),       // could be anybody's
                              QStringLiteral("notes.velotamix-abc12"),   // five after the marker
                              QStringLiteral("notes.velotamix-abc1234"), // seven
                              QStringLiteral(".velotamix-abc123"),      // nothing before the marker
                              QStringLiteral("notes.velotamix-abc12-"), // not a letter or digit
                              QStringLiteral("notes.velotamix-abc123.txt")}; // something after
    for (const QString& name : unfinished + kept)
        folder.write(name, "x");
    // A folder with a matching name must stay, so the rule applies only to files.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.velotamix-ABCDEF")));

    QStringList removed = removeUnfinishedSaves(folder.path());
    // Sorted so the comparison does not depend on the order the names come back in.
    removed.sort();
    QStringList expected = unfinished;
    expected.sort();
    QCOMPARE(removed, expected);
    QStringList left = filesIn(folder);
    QStringList expectedLeft = kept + QStringList{QStringLiteral("folder.velotamix-ABCDEF")};
    left.sort();
    expectedLeft.sort();
    QCOMPARE(left, expectedLeft);
}

QTEST_GUILESS_MAIN(TestAtomicSave)
#include "test_atomicsave.moc"

/*
 * Checks chooseDataFolders, which picks the user and shipped data folders from the program's path,
 * and prepareUserFolder, which fills the user folder on first start. Each test builds its folders
 * under a TempDataFolder root with makeFile. ScopedVariable sets XDG_DATA_HOME only for the test
 * that reads it. chooseDataFolders gets the shipped folder relative to the program and a
 * writability callback. This lets the test decide whether a folder counts as writable and record
 * which folders were asked about.
 */
#include "calendar/TempDataFolder.h"
#include "core/DataFolders.h"

#include <QDir>
#include <QTest>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // A null value unsets the variable, while an empty but non-null value sets it to empty; the
    // old value and whether it existed are read before the change.
    ScopedVariable(const char* name_, const QByteArray& value)
        : name(name_), wasSet(qEnvironmentVariableIsSet(name_)), old(qgetenv(name_)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable() {
        // Restores exactly what was there, including leaving the variable unset when it had been.
        if (wasSet)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
    // Copying is off so the restore happens once.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Kept as a pointer, so the name must outlive the object, as a string literal does.
    const char* name;
    bool wasSet;
    QByteArray old;
};

bool makeFile(const QString& path, const QByteArray& bytes = {}) {
    // Parent folders are made first, and the result is true only if the file opened and every byte
    // was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestDataFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theRuleDecidesBothFolders_data();
    void theRuleDecidesBothFolders();
    void firstStartGetsTheStationsAndAnEmptyHolidayList();
    void filesTheUserHasAreKept();
    void oneFolderIsLeftAlone();
    void failuresAreReported_data();
    void failuresAreReported();
};

void TestDataFolders::theRuleDecidesBothFolders_data() {
    // Folders are given relative to a scratch root; "~" is the home folder.
    QTest::addColumn<QString>("executable");
    // Whether shippedFileSign sits beside the program, and what the writability callback answers.
    QTest::addColumn<bool>("shippedBeside");
    QTest::addColumn<bool>("writable");
    // A null QByteArray leaves XDG_DATA_HOME unset.
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("shipped");

    QTest::newRow("build folder") << "build/app/velotamix" << true << true << QByteArray("/x")
                                  << "build/app/"
                                  << "build/app/";
    // The sign is beside the program but the folder is not writable, so the user folder moves
    // under XDG_DATA_HOME while the shipped one stays beside the program.
    QTest::newRow("copy on a read-only medium")
        << "cdrom/velotamix" << true << false << QByteArray("/x") << "/x/velotamix/"
        << "cdrom/";
    // Without the sign, the shipped folder is the program's folder plus "../share/velotamix":
    // usr/bin/ gives usr/share/velotamix/.
    QTest::newRow("installed") << "usr/bin/velotamix" << false << false << QByteArray("/x")
                               << "/x/velotamix/"
                               << "usr/share/velotamix/";
    QTest::newRow("installed where the user could write")
        << "home/bin/velotamix" << false << true << QByteArray("/x") << "/x/velotamix/"
        << "home/share/velotamix/";
    QTest::newRow("no XDG_DATA_HOME")
        << "usr/bin/velotamix" << false << false << QByteArray() << "~/.local/share/velotamix/"
        << "usr/share/velotamix/";
    // Only an absolute XDG_DATA_HOME counts; "data" falls back to the home folder's .local/share.
    QTest::newRow("relative XDG_DATA_HOME is ignored")
        << "usr/bin/velotamix" << false << false << QByteArray("data")
        << "~/.local/share/velotamix/"
        << "usr/share/velotamix/";
}

void TestDataFolders::theRuleDecidesBothFolders() {
    QFETCH(QString, executable);
    QFETCH(bool, shippedBeside);
    QFETCH(bool, writable);
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, user);
    QFETCH(QString, shipped);
    const TempDataFolder root;
    const QString program = root.path() + executable;
    QVERIFY(makeFile(program));
    const QString beside = QFileInfo(program).absolutePath() + QLatin1Char('/');
    if (shippedBeside)
        QVERIFY(makeFile(beside + shippedFileSign));
    const ScopedVariable home("XDG_DATA_HOME", dataHome);
    // Maps the expectation strings: absolute ones stand, a leading "~" becomes the home path, and
    // others are joined to the scratch root.
    const auto resolve = [&](const QString& folder) {
        if (folder.startsWith(QLatin1Char('/')))
            return folder;
        if (folder.startsWith(QLatin1Char('~')))
            return QDir::homePath() + folder.mid(1);
        return root.path() + folder;
    };
    QStringList asked;

    const DataFolders folders =
        chooseDataFolders(program, QStringLiteral("../share/velotamix"), [&](const QString& f) {
            asked << f;
            return writable;
        });

    QCOMPARE(folders.user, resolve(user));
    QCOMPARE(folders.shipped, resolve(shipped));
    QCOMPARE(folders.program, program);
    // Only a folder with the shipped files can hold the user's files too.
    QCOMPARE(asked, shippedBeside ? QStringList{beside} : QStringList{});
}

void TestDataFolders::firstStartGetsTheStationsAndAnEmptyHolidayList() {
    const TempDataFolder root;
    const QByteArray stations = "Radio 1;http://example.invalid/1\r\n";
    QVERIFY(makeFile(root.path() + "share/radiostations.txt", stations));
    const DataFolders folders{root.path() + "home/.local/share/velotamix/", root.path() + "share/",
                              root.path() + "bin/velotamix"};

    // The user folder does not exist yet, so prepareUserFolder must make it along with its
    // parents.
    QCOMPARE(prepareUserFolder(folders), std::nullopt);

    QDir user(folders.user);
    QCOMPARE(user.entryList(QDir::Files | QDir::Hidden),
             (QStringList{"radiostations.txt", "svatky.txt"}));
    QFile copied(folders.user + "radiostations.txt");
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), stations);
    // svatky.txt starts empty, while the stations list is copied byte for byte.
    QCOMPARE(QFileInfo(folders.user + "svatky.txt").size(), 0);
}

void TestDataFolders::filesTheUserHasAreKept() {
    const TempDataFolder root;
    QVERIFY(makeFile(root.path() + "share/radiostations.txt", "shipped\r\n"));
    const DataFolders folders{root.path() + "user/", root.path() + "share/",
                              root.path() + "bin/velotamix"};
    QVERIFY(makeFile(folders.user + "radiostations.txt", "mine\r\n"));
    QVERIFY(makeFile(folders.user + "svatky.txt", "24.12 Štědrý den\r\n"));

    QCOMPARE(prepareUserFolder(folders), std::nullopt);

    // Although the shipped list differs, both user files keep their own bytes.
    QCOMPARE(root.read("user/radiostations.txt"), QByteArray("mine\r\n"));
    QCOMPARE(root.read("user/svatky.txt"), QByteArray("24.12 Štědrý den\r\n"));
}

void TestDataFolders::oneFolderIsLeftAlone() {
    const TempDataFolder root;
    QVERIFY(makeFile(root.path() + "radiostations.txt", "shipped\r\n"));

    QCOMPARE(prepareUserFolder(DataFolders::beside(root.path())), std::nullopt);

    // The build folder brings its own files; nothing is added to it.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"radiostations.txt"});
}

void TestDataFolders::failuresAreReported_data() {
    QTest::addColumn<QString>("userFolder");
    QTest::addColumn<bool>("stationsShipped");
    QTest::addColumn<QString>("named");

    // "blocker" is a file, so nothing can be made inside it.
    QTest::newRow("user folder cannot be made") << "blocker/velotamix/" << true << "blocker";
    QTest::newRow("no shipped station list") << "user/" << false << "share/radiostations.txt";
}

void TestDataFolders::failuresAreReported() {
    QFETCH(QString, userFolder);
    QFETCH(bool, stationsShipped);
    QFETCH(QString, named);
    const TempDataFolder root;
    QVERIFY(makeFile(root.path() + "blocker"));
    // Both rows get the share folder and the blocker file, so only the row's own condition
    // differs.
    QDir().mkpath(root.path() + "share");
    if (stationsShipped)
        QVERIFY(makeFile(root.path() + "share/radiostations.txt", "shipped\r\n"));
    const DataFolders folders{root.path() + userFolder, root.path() + "share/",
                              root.path() + "bin/velotamix"};

    const std::optional<QString> failure = prepareUserFolder(folders);

    QVERIFY(failure.has_value());
    // contains, not equality, lets the message carry more text than the path.
    QVERIFY2(failure->contains(root.path() + named), qPrintable(*failure));
    // Nothing half-made: no holiday list without the stations.
    QVERIFY(!QFileInfo::exists(folders.user + "svatky.txt"));
}

QTEST_GUILESS_MAIN(TestDataFolders)
#include "test_datafolders.moc"

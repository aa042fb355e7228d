/*
 * Tests ProfileFile, a reader and writer of bracketed-section key=value files held as Windows-1250
 * bytes with CR LF line ends. Each test function gets a fresh temporary folder from init and seeds
 * raw bytes with writeBytes. It then builds a ProfileFile on that path and checks either read
 * results or, after commit, the exact bytes that readBytes returns. Writes stay in memory and are
 * visible to read at once, but reach the file only on commit, and reload drops them. Data-driven
 * rows pair input bytes with the expected value or output bytes, so letter case, quoting, blanks,
 * line ends and encoding are each checked on their own.
 */
#include "FileSizeLimit.h"
#include "core/UserError.h"
#include "profile/ProfileFile.h"
#include "text/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// A file that cannot be opened yields an empty array, so a missing file compares equal to an empty
// expectation rather than failing here.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On a failed check, QVERIFY and QCOMPARE return from this helper only; the failure is already
// recorded, but the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// One write of a case table: section, key, value.
using Write = QStringList;

} // namespace

class TestProfileFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before every test function, so each one starts with a new, empty folder.
    void init();

    void readsValueForms_data();
    void readsValueForms();
    void writesLinesInPlace_data();
    void writesLinesInPlace();
    void valueWithLineBreakReadsBackAsFirstLine();
    void writesAreBatchedUntilCommit();
    void missingFileReadsEmptyAndCommitCreatesFolder();
    void refusedWriteKeepsOldFile_data();
    void refusedWriteKeepsOldFile();

private:
    // Valid only after init has set folder; the name is fixed so tests can check the folder holds
    // nothing else.
    QString filePath() const { return folder->filePath(QStringLiteral("Velotamix.INI")); }

    // Reassigning this in init destroys the previous QTemporaryDir, which removes its folder and
    // files.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestProfileFile::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

// Each row is read with "fallback" as the default. For example, k=""v"" gives "v" in quotes
// because only one outer pair is stripped, and k= gives "" rather than the default.
void TestProfileFile::readsValueForms_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("k");
    QTest::newRow("plain") << QByteArray("[S]\r\nk=v\r\n") << s << k << "v";
    QTest::newRow("blanks around key and value")
        << QByteArray("[S]\r\n \t k \t= \t v w \t\r\n") << s << k << "v w";
    QTest::newRow("double quotes stripped once")
        << QByteArray("[S]\r\nk=\"\"v\"\"\r\n") << s << k << "\"v\"";
    QTest::newRow("single quotes stripped") << QByteArray("[S]\r\nk='v w'\r\n") << s << k << "v w";
    QTest::newRow("quotes inside blanks")
        << QByteArray("[S]\r\nk=  \" v \"  \r\n") << s << k << " v ";
    QTest::newRow("mismatched quotes kept") << QByteArray("[S]\r\nk=\"v'\r\n") << s << k << "\"v'";
    QTest::newRow("lone quote kept") << QByteArray("[S]\r\nk=\"\r\n") << s << k << "\"";
    QTest::newRow("empty value is not the fallback") << QByteArray("[S]\r\nk=\r\n") << s << k << "";
    QTest::newRow("letter case ignored") << QByteArray("[tform1]\r\nFLAGS=3\r\n") << "TForm1"
                                         << "Flags"
                                         << "3";
    QTest::newRow("LF line ends") << QByteArray("[S]\nj=1\nk=v\n") << s << k << "v";
    QTest::newRow("no line end at the end") << QByteArray("[S]\r\nk=v") << s << k << "v";
    QTest::newRow("lines without equals ignored")
        << QByteArray("[S]\r\nk\r\nk v\r\nk=v\r\n") << s << k << "v";
    QTest::newRow("first of two keys") << QByteArray("[S]\r\nk=1\r\nk=2\r\n") << s << k << "1";
    QTest::newRow("key of another section")
        << QByteArray("[A]\r\nk=a\r\n[S]\r\nj=s\r\n") << s << k << "fallback";
    QTest::newRow("same key in two sections")
        << QByteArray("[A]\r\nk=a\r\n[S]\r\nk=s\r\n[B]\r\nk=b\r\n") << s << k << "s";
    QTest::newRow("key before any section") << QByteArray("k=x\r\n[S]\r\n") << s << k << "fallback";
    QTest::newRow("missing section") << QByteArray("[A]\r\nk=a\r\n") << s << k << "fallback";
    QTest::newRow("windows-1250 bytes")
        << QByteArray("[S]\r\nk=Prav\xFDm tla\xE8\xEDtkem ulo\x9E\xEDte\r\n") << s << k
        << "Pravým tlačítkem uložíte";
    // 3000 bytes in the file read back as exactly maxValueLength characters.
    QTest::newRow("long value cut") << QByteArray("[S]\r\nk=" + QByteArray(3000, 'x') + "\r\n") << s
                                    << k << QString(ProfileFile::maxValueLength, u'x');
}

void TestProfileFile::readsValueForms() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    writeBytes(filePath(), content);
    const ProfileFile profile(filePath());
    QCOMPARE(profile.read(section, key, QStringLiteral("fallback")), expected);
}

// An empty content column means no file exists before the writes. A second write to a key keeps
// the key's first position: a=1, b=2, a=3 ends as a=3 then b=2.
void TestProfileFile::writesLinesInPlace_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("new file") << QByteArray() << QList<Write>{{"S", "k", "1"}, {"S", "j", "2"}}
                              << QByteArray("[S]\r\nk=1\r\nj=2\r\n");
    QTest::newRow("rewrite keeps first-write order")
        << QByteArray() << QList<Write>{{"S", "a", "1"}, {"S", "b", "2"}, {"S", "a", "3"}}
        << QByteArray("[S]\r\na=3\r\nb=2\r\n");
    QTest::newRow("letter case ignored, stored spelling kept")
        << QByteArray("[tform1]\r\nFLAGS=1\r\n") << QList<Write>{{"TForm1", "Flags", "2"}}
        << QByteArray("[tform1]\r\nFLAGS=2\r\n");
    QTest::newRow("new section at the end")
        << QByteArray("[A]\r\nx=1\r\n") << QList<Write>{{"S", "k", "v"}}
        << QByteArray("[A]\r\nx=1\r\n[S]\r\nk=v\r\n");
    // Section "s" matches [S] regardless of letter case, and the new key goes after the section's
    // last key line, before the blank line that precedes [B].
    QTest::newRow("new key at the end of its section")
        << QByteArray("[S]\r\na=1\r\n\r\n[B]\r\nb=2\r\n") << QList<Write>{{"s", "c", "3"}}
        << QByteArray("[S]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\n");
    QTest::newRow("other lines kept, LF becomes CR LF")
        << QByteArray("; note\n[S]\nnoise\nk = 1\n") << QList<Write>{{"S", "k", "2"}}
        << QByteArray("; note\r\n[S]\r\nnoise\r\nk=2\r\n");
    QTest::newRow("windows-1250 bytes") << QByteArray() << QList<Write>{{"S", "k", "čřŽ"}}
                                        << QByteArray("[S]\r\nk=\xE8\xF8\x8E\r\n");
    QTest::newRow("bytes without a letter in other lines kept")
        << QByteArray("[S]\r\nh=a\x81\x83\x88\x90\x98\r\nk=1\r\n") << QList<Write>{{"S", "k", "2"}}
        << QByteArray("[S]\r\nh=a\x81\x83\x88\x90\x98\r\nk=2\r\n");
    QTest::newRow("line break written as it stands")
        << QByteArray() << QList<Write>{{"S", "h", "a\r\nb"}, {"S", "k", "1"}}
        << QByteArray("[S]\r\nh=a\r\nb\r\nk=1\r\n");
    // Only the h= line is replaced; the "b" line left by the earlier break stays as an unkeyed
    // line.
    QTest::newRow("rewrite leaves the old second line")
        << QByteArray("[S]\r\nh=a\r\nb\r\n") << QList<Write>{{"S", "h", "c"}}
        << QByteArray("[S]\r\nh=c\r\nb\r\n");
    QTest::newRow("long value written whole")
        << QByteArray() << QList<Write>{{"S", "k", QString(3000, u'x')}}
        << QByteArray("[S]\r\nk=" + QByteArray(3000, 'x') + "\r\n");
}

// Skipping writeBytes for empty content makes the profile start from a missing file, as the "new
// file" rows need.
void TestProfileFile::writesLinesInPlace() {
    QFETCH(QByteArray, content);
    QFETCH(QList<Write>, writes);
    QFETCH(QByteArray, expected);

    if (!content.isEmpty())
        writeBytes(filePath(), content);
    ProfileFile profile(filePath());
    for (const Write& write : writes)
        profile.write(write[0], write[1], write[2]);
    profile.commit();
    QCOMPARE(readBytes(filePath()), expected);
}

// A value containing CR LF reads back as its first line only, both from memory before commit and
// from the file after it, because the break is stored as written.
void TestProfileFile::valueWithLineBreakReadsBackAsFirstLine() {
    const QString hint = QStringLiteral("Pravým tlačítkem uložíte\r\nprávě hrající stanici");
    ProfileFile profile(filePath());
    profile.write(u"TForm1", u"sButton1_Hint", hint);
    QCOMPARE(profile.read(u"TForm1", u"sButton1_Hint"), QStringLiteral("Pravým tlačítkem uložíte"));

    profile.commit();
    const ProfileFile reread(filePath());
    QCOMPARE(reread.read(u"TForm1", u"sButton1_Hint"), QStringLiteral("Pravým tlačítkem uložíte"));
}

// The pending write shows in read while the file still holds "old"; reload discards it and rereads
// the file.
void TestProfileFile::writesAreBatchedUntilCommit() {
    writeBytes(filePath(), "[S]\r\nk=old\r\n");
    ProfileFile profile(filePath());
    profile.write(u"S", u"k", QStringLiteral("new"));

    QCOMPARE(profile.read(u"S", u"k"), QStringLiteral("new"));
    QCOMPARE(readBytes(filePath()), QByteArray("[S]\r\nk=old\r\n"));

    profile.reload();
    QCOMPARE(profile.read(u"S", u"k"), QStringLiteral("old"));
}

// Both folders a and b are missing; read falls back to the given default, and commit must create
// the folders before writing.
void TestProfileFile::missingFileReadsEmptyAndCommitCreatesFolder() {
    const QString path = folder->filePath(QStringLiteral("a/b/Velotamix.INI"));
    ProfileFile profile(path);
    QCOMPARE(profile.read(u"S", u"k", QStringLiteral("default")), QStringLiteral("default"));

    profile.write(u"S", u"k", QStringLiteral("v"));
    profile.commit();
    QCOMPARE(readBytes(path), QByteArray("[S]\r\nk=v\r\n"));
}

// Two ways a commit is refused: the profile's parent is a regular file, or a FileSizeLimit of 1024
// is set while a 4096-character value is committed.
void TestProfileFile::refusedWriteKeepsOldFile_data() {
    QTest::addColumn<bool>("parentIsAFile");
    QTest::newRow("folder is a regular file") << true;
    QTest::newRow("write cut short") << false;
}

void TestProfileFile::refusedWriteKeepsOldFile() {
    QFETCH(bool, parentIsAFile);

    const QByteArray oldContent("[S]\r\nk=old\r\n");
    writeBytes(filePath(), oldContent);
    // With parentIsAFile the path puts Velotamix.INI under the existing profile file, so no folder
    // can be made there.
    const QString path = parentIsAFile ? filePath() + QStringLiteral("/Velotamix.INI") : filePath();

    ProfileFile profile(path);
    profile.write(u"S", u"k", QString(4096, u'n'));
    try {
        // The limit lives only inside the try block, so it covers commit and is gone before the
        // old file is read back.
        std::optional<FileSizeLimit> limit;
        if (!parentIsAFile)
            limit.emplace(1024);
        profile.commit();
        // Reached only if commit returns without throwing UserError.
        QFAIL("the refused write was not reported");
    } catch (const UserError& error) {
        QCOMPARE(error.text(), QStringLiteral("Unable to write to ") + path);
    }
    QCOMPARE(readBytes(filePath()), oldContent);
    // Listing hidden files too checks that a refused commit leaves no temporary or partial file
    // beside the old one.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Velotamix.INI")});
}

// No QApplication is created, since these tests use no widgets or event loop.
QTEST_APPLESS_MAIN(TestProfileFile)
#include "test_profilefile.moc"

/*
 * Checks openForReading and the UserError texts behind it. A failed open must throw a UserError
 * whose text names the cause and must leave the QFile closed. A readable file must come back open
 * with its bytes unchanged. The message helpers must put the path in quotes, followed by the
 * system's reason.
 */
#include "calendar/TempDataFolder.h"
#include "core/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFileErrors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openForReadingTellsWhy_data();
    void openForReadingTellsWhy();
    void readableFileIsOpened();
    void messagesNameTheFileAndTheReason();
};

void TestFileErrors::openForReadingTellsWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such file") << QStringLiteral("missing.txt")
                                  << QStringLiteral("File not found");
    // A folder exists but cannot be read as a file, whoever runs the test.
    QTest::newRow("a folder") << QStringLiteral("folder.txt")
                              << QStringLiteral("File access denied");
}

void TestFileErrors::openForReadingTellsWhy() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    // Each row gets a fresh temporary folder; the directory folder.txt made in it is what the "a
    // folder" row tries to open, while missing.txt is never created.
    const TempDataFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));

    QFile file(folder.file(name));
    try {
        openForReading(file);
        // Reached only if openForReading returned without throwing, which neither row allows.
        QFAIL("the file was opened");
    } catch (const UserError& error) {
        QCOMPARE(error.text(), message);
    }
    // A failed open must not leave the file open for the caller.
    QVERIFY(!file.isOpen());
}

void TestFileErrors::readableFileIsOpened() {
    const TempDataFolder folder;
    folder.write(QStringLiteral("data.txt"), "a\r\nb");
    QFile file(folder.file(QStringLiteral("data.txt")));
    openForReading(file);
    // The CR LF pair comes back unchanged, so the file is not opened in text mode, which would
    // turn it into a bare LF on reading.
    QCOMPARE(file.readAll(), QByteArray("a\r\nb"));
}

void TestFileErrors::messagesNameTheFileAndTheReason() {
    QCOMPARE(cannotOpenFile(QStringLiteral("/data/svatky.txt"), QStringLiteral("Permission denied"))
                 .text(),
             QStringLiteral("Cannot open file \"/data/svatky.txt\". Permission denied"));
    QCOMPARE(cannotCreateFile(QStringLiteral("/data/svatky.txt"), QStringLiteral("File too large"))
                 .text(),
             QStringLiteral("Cannot create file \"/data/svatky.txt\". File too large"));
}

QTEST_GUILESS_MAIN(TestFileErrors)
#include "test_fileerrors.moc"

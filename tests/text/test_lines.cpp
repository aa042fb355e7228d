/*
 * Checks the two line readers against fixed rows. splitLines breaks a string at CR LF, LF and CR
 * under either LoneCr choice. readBoundedLines reads lines from a QIODevice until a byte or a line
 * bound and reports whether it stopped short. Each test slot runs once per row of the _data slot
 * declared beside it.
 */
#include "text/BoundedLines.h"
#include "text/Lines.h"

#include <QBuffer>
#include <QTest>

class TestLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsLines_data();
    void splitsLines();
    void readsUpToTheBounds_data();
    void readsUpToTheBounds();
};

void TestLines::splitsLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("endsLine"); // the lines with LoneCr::EndsLine
    QTest::addColumn<QStringList>("isText");   // the lines with LoneCr::IsText

    const auto row = [](const char* name, const char* text, const QStringList& lines,
                        const QStringList& withCrAsText) {
        QTest::newRow(name) << QString::fromLatin1(text) << lines << withCrAsText;
    };
    // Both kinds agree on everything but a CR in the middle of the text.
    row("empty text", "", {}, {});
    row("no line end", "a", {"a"}, {"a"});
    // A final line end closes the last line without opening an empty one, so "a\r\nb\r\n" gives
    // two lines, not three.
    row("CR LF", "a\r\nb\r\n", {"a", "b"}, {"a", "b"});
    row("LF", "a\nb\n", {"a", "b"}, {"a", "b"});
    row("mixed", "a\r\nb\nc", {"a", "b", "c"}, {"a", "b", "c"});
    row("last line without an end", "a\r\nb", {"a", "b"}, {"a", "b"});
    row("empty lines kept", "\r\na\r\n\r\n\nb\r\n\r\n", {"", "a", "", "", "b", ""},
        {"", "a", "", "", "b", ""});
    row("only a line end", "\r\n", {""}, {""});
    row("CR at the very end", "a\r", {"a"}, {"a"});
    // The CR after the LF ends a line of its own, which is empty; a CR right after text at the
    // very end only closes that text, as the row above shows.
    row("CR after the last LF", "a\n\r", {"a", ""}, {"a", ""});
    row("blanks kept", " a \t\r\n", {" a \t"}, {" a \t"});
    // Where they differ.
    row("lone CR inside a line", "a\rb\r\n", {"a", "b"}, {"a\rb"});
    // Under IsText a CR ends a line only before LF or at the end of the text, so the first CR
    // stays in "a". Under EndsLine it ends "a", and the CR LF then ends an empty line.
    row("CR before CR LF", "a\r\r\n", {"a", ""}, {"a\r"});
    row("two CRs at the end", "a\r\r", {"a", ""}, {"a\r"});
    row("lone CR only", "\rb", {"", "b"}, {"\rb"});
}

void TestLines::splitsLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, endsLine);
    QFETCH(QStringList, isText);

    QCOMPARE(splitLines(text, LoneCr::EndsLine), endsLine);
    QCOMPARE(splitLines(text, LoneCr::IsText), isText);
}

void TestLines::readsUpToTheBounds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("cut");

    // Bounds of 12 bytes and 3 lines.
    QTest::newRow("within both") << QByteArray("ab\r\ncd\r\n") << QStringList{"ab", "cd"} << false;
    QTest::newRow("exactly the bytes")
        << QByteArray("abcde\r\nfg\r\n") << QStringList{"abcde", "fg"} << false;
    QTest::newRow("exactly the lines")
        << QByteArray("a\nb\nc\n") << QStringList{"a", "b", "c"} << false;
    QTest::newRow("bytes past, cut inside a line")
        << QByteArray("abcde\r\nfghij\r\n") << QStringList{"abcde"} << true;
    // The first 12 bytes end with the CR, so this line's LF lies past the bound; the reader drops
    // the line rather than take that CR as its end.
    QTest::newRow("bytes past, cut between CR and LF")
        << QByteArray("abcdefghijk\r\nl") << QStringList{} << true;
    // The first 12 bytes are exactly "abcdefghij" and its CR LF, so that line is complete and kept
    // even though reading is cut.
    QTest::newRow("one byte past, right after a line end")
        << QByteArray("abcdefghij\r\nk") << QStringList{"abcdefghij"} << true;
    QTest::newRow("bytes past, no line end at all") << QByteArray(40, 'x') << QStringList{} << true;
    QTest::newRow("lines past") << QByteArray("a\nb\nc\nd\n") << QStringList{"a", "b", "c"} << true;
    // Bytes above 127 are decoded by the reader itself, and the expected string fixes which code
    // page it uses.
    QTest::newRow("Windows-1250 letters")
        << QByteArray("\xe8\x9a\r\n") << QStringList{QStringLiteral("čš")} << false;
}

void TestLines::readsUpToTheBounds() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, cut);
    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));

    const BoundedLines read = readBoundedLines(device, LoneCr::EndsLine, TextBounds{12, 3});

    QCOMPARE(read.lines, lines);
    QCOMPARE(read.cut, cut);
}

QTEST_APPLESS_MAIN(TestLines)
#include "test_lines.moc"

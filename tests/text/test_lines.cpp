#include "text/Lines.h"

#include <QTest>

class TestLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsLines_data();
    void splitsLines();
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
    row("CR LF", "a\r\nb\r\n", {"a", "b"}, {"a", "b"});
    row("LF", "a\nb\n", {"a", "b"}, {"a", "b"});
    row("mixed", "a\r\nb\nc", {"a", "b", "c"}, {"a", "b", "c"});
    row("last line without an end", "a\r\nb", {"a", "b"}, {"a", "b"});
    row("empty lines kept", "\r\na\r\n\r\n\nb\r\n\r\n", {"", "a", "", "", "b", ""},
        {"", "a", "", "", "b", ""});
    row("only a line end", "\r\n", {""}, {""});
    row("CR at the very end", "a\r", {"a"}, {"a"});
    row("CR after the last LF", "a\n\r", {"a", ""}, {"a", ""});
    row("blanks kept", " a \t\r\n", {" a \t"}, {" a \t"});
    // Where they differ.
    row("lone CR inside a line", "a\rb\r\n", {"a", "b"}, {"a\rb"});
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

QTEST_APPLESS_MAIN(TestLines)
#include "test_lines.moc"

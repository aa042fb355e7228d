#include "text/Cp1250.h"

#include <QTest>

class TestCp1250 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripsToKnownBytes_data();
    void roundTripsToKnownBytes();
    void replacesCharactersOutsideTheCodePage_data();
    void replacesCharactersOutsideTheCodePage();
    void decodesUndefinedBytesAsReplacementCharacter();
    void convertsLongText();
};

void TestCp1250::roundTripsToKnownBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("TForm1 [x]=y") << QByteArray("TForm1 [x]=y");
    QTest::newRow("czech small") << QStringLiteral("ěščřžýáíéůúťďň")
                                 << QByteArray("\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xF9\xFA\x9D"
                                               "\xEF\xF2");
    QTest::newRow("czech capital") << QStringLiteral("ĚŠČŘŽÝÁÍÉŮÚŤĎŇ")
                                   << QByteArray("\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xD9\xDA"
                                                 "\x8D\xCF\xD2");
    QTest::newRow("euro and polish l") << QStringLiteral("€ł") << QByteArray("\x80\xB3");
    QTest::newRow("line ends untouched")
        << QStringLiteral("č\r\nř\nŽ\r") << QByteArray("\xE8\r\n\xF8\n\x8E\r");
    QTest::newRow("question mark itself") << QStringLiteral("?") << QByteArray("?");
}

void TestCp1250::roundTripsToKnownBytes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(cp1250::encode(text), bytes);
    QCOMPARE(cp1250::decode(bytes), text);
    QVERIFY(cp1250::canEncode(text));
}

void TestCp1250::replacesCharactersOutsideTheCodePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("cyrillic") << QStringLiteral("Ж") << QByteArray("?");
    QTest::newRow("arrow between letters") << QStringLiteral("č→ř") << QByteArray("\xE8?\xF8");
    // Outside the basic plane: one character, two UTF-16 units, one '?'.
    QTest::newRow("emoji") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("several in a row") << QStringLiteral("ЖЖ\r\n") << QByteArray("??\r\n");
}

void TestCp1250::replacesCharactersOutsideTheCodePage() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(cp1250::encode(text), bytes);
    QVERIFY(!cp1250::canEncode(text));
}

void TestCp1250::decodesUndefinedBytesAsReplacementCharacter() {
    QCOMPARE(cp1250::decode(QByteArray("a\x81\xE8\x98")), QStringLiteral("a\uFFFDč\uFFFD"));
}

void TestCp1250::convertsLongText() {
    // Larger than any fixed conversion buffer: nothing may be lost at a seam.
    const QString text = QStringLiteral("Pravým tlačítkem uložíte\r\n").repeated(5000);
    const QByteArray bytes = cp1250::encode(text);
    QCOMPARE(bytes.size(), text.size());
    QCOMPARE(cp1250::decode(bytes), text);
}

QTEST_APPLESS_MAIN(TestCp1250)
#include "test_cp1250.moc"

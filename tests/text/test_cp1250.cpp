#include "text/Cp1250.h"

#include <QTest>
#include <array>

namespace {

// The characters Windows reads for the bytes 0x80 to 0xFF of the code page;
// below 0x80 each byte is the ASCII character of its own value. The five
// bytes without a character of their own stand for the C1 control characters
// of the same value.
constexpr std::array<char16_t, 128> upperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

QByteArray everyByte() {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

} // namespace

class TestCp1250 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripsToKnownBytes_data();
    void roundTripsToKnownBytes();
    void replacesCharactersOutsideTheCodePage_data();
    void replacesCharactersOutsideTheCodePage();
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void everyByteSurvivesInOneText();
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
    // 0x80 is the euro sign, so this control character has no byte to go to.
    QTest::newRow("C1 control of a byte in use") << QStringLiteral("a\u0080") << QByteArray("a?");
    // Half of a pair of UTF-16 surrogates is no character at all.
    QTest::newRow("lone high surrogate")
        << (u"a"_qs + QChar(0xD83D) + u"b"_qs) << QByteArray("a?b");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << QByteArray("?");
    QTest::newRow("surrogates in the wrong order")
        << (QString(QChar(0xDE00)) + QChar(0xD83D)) << QByteArray("??");
    QTest::newRow("high surrogate at the end") << (u"č"_qs + QChar(0xD800)) << QByteArray("\xE8?");
    QTest::newRow("found by fuzzing") << QString(QChar(0xDB31)) << QByteArray("?");
}

void TestCp1250::replacesCharactersOutsideTheCodePage() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(cp1250::encode(text), bytes);
    QVERIFY(!cp1250::canEncode(text));
}

void TestCp1250::everyByteRoundTrips_data() {
    QTest::addColumn<char>("byte");
    QTest::addColumn<QChar>("character");
    for (int value = 0; value < 256; ++value) {
        const QChar character = value < 0x80 ? QChar(value) : QChar(upperHalf.at(value - 0x80));
        QTest::addRow("0x%02X", value) << static_cast<char>(value) << character;
    }
}

void TestCp1250::everyByteRoundTrips() {
    QFETCH(char, byte);
    QFETCH(QChar, character);
    const QByteArray bytes(1, byte);

    QCOMPARE(cp1250::decode(bytes), QString(character));
    QCOMPARE(cp1250::encode(character), bytes);
    QVERIFY(cp1250::canEncode(character));
}

void TestCp1250::everyByteSurvivesInOneText() {
    // The unassigned bytes between others, so the conversion has to go on
    // after each of them.
    const QByteArray bytes = everyByte().repeated(3);
    const QString text = cp1250::decode(bytes);
    QCOMPARE(text.size(), bytes.size());
    QCOMPARE(cp1250::encode(text), bytes);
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

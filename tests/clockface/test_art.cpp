/*
 * Checks the dark skin's bitmaps as read from the data folder that VELOTAMIX_DATA_DIR names, and
 * the window glyphs and app icons that art::topBarGlyph and art::appIcon return. initTestCase must
 * run first, because it sets skinFolder, and every file-based test joins that folder with a
 * picture name. The pixel helpers share one rule: a grey level of 160 or more counts as lit. This
 * way litPixels and litBounds agree on which pixels belong to a digit or separator. Each _data
 * slot feeds the slot of the same name, one row per file or glyph.
 */
#include "art/WindowGlyphs.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QtEndian>

// The skin bitmaps are checked as the files the build leaves in the data
// folder, because those files are what the program loads at start-up.
class TestArt : public QObject {
    Q_OBJECT

private:
    // Holds the data folder plus "/SkinPlus/dark/", ending in a slash so a bare file name can be
    // appended; it stays empty until initTestCase runs.
    QString skinFolder;

    // Forces the BMP reader whatever the name says; a missing or unreadable file gives a null
    // QImage, which callers check with isNull.
    QImage loadSkinPicture(const QString& name) const { return QImage(skinFolder + name, "BMP"); }

    // Grey level 0 to 255 from qGray's weighted mix of red, green and blue.
    static int grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

    // Counts pixels whose grey is 160 or more, the same lit threshold litBounds uses.
    static int litPixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += grey(image, x, y) >= 160 ? 1 : 0;
            }
        }
        return count;
    }

    // qint64 leaves room for the sum, since each pixel adds up to 255.
    static qint64 totalBrightness(const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                sum += grey(image, x, y);
            }
        }
        return sum;
    }

    // The smallest rectangle holding every lit pixel.
    static QRect litBounds(const QImage& image) {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (grey(image, x, y) >= 160) {
                    // A default QRect is null, and uniting a null rect with another gives the
                    // other. So lit pixels at (3,5) and (7,9) end as QRect(3,5,5,5), and an image
                    // with nothing lit returns a null rect.
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        return bounds;
    }

    // Fills pattern's %1 with 0 to count-1, so ("num-%1.bmp", 3) gives num-0.bmp, num-1.bmp,
    // num-2.bmp.
    static QStringList numbered(const QString& pattern, int count) {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << pattern.arg(i);
        }
        return names;
    }

private Q_SLOTS:
    void initTestCase() {
        const QString dataDir = qEnvironmentVariable("VELOTAMIX_DATA_DIR");
        // Fails the whole test case at once, rather than letting each file test report its own
        // missing file.
        QVERIFY2(!dataDir.isEmpty(), "VELOTAMIX_DATA_DIR is not set");
        skinFolder = dataDir + QStringLiteral("/SkinPlus/dark/");
    }

    void skinFileIsA24BitBitmapOfItsBoxSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QSize digitBox(40, 55);
        // All twenty digit files, large and small, share the same 40 by 55 box.
        for (const QString& name : numbered(QStringLiteral("num-%1-l.bmp"), 10) +
                                       numbered(QStringLiteral("num-%1.bmp"), 10)) {
            QTest::newRow(qPrintable(name)) << name << digitBox;
        }
        QTest::newRow("separator.bmp") << QStringLiteral("separator.bmp") << QSize(5, 15);
        QTest::newRow("separator-d.bmp") << QStringLiteral("separator-d.bmp") << QSize(5, 15);
        for (const QString& name : numbered(QStringLiteral("event-%1.bmp"), 7)) {
            QTest::newRow(qPrintable(name)) << name << QSize(24, 26);
        }
        for (const char* name :
             {"button-mute.bmp", "button-muted.bmp", "button-help.bmp", "button-help-l.bmp"}) {
            QTest::newRow(name) << QString::fromLatin1(name) << QSize(21, 21);
        }
    }

    void skinFileIsA24BitBitmapOfItsBoxSize() {
        QFETCH(QString, name);
        QFETCH(QSize, size);

        QFile file(skinFolder + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // Thirty bytes reach past the 14-byte file header into the info header, whose 16-bit
        // little-endian field at offset 28 is the bits per pixel.
        const QByteArray header = file.read(30);
        QCOMPARE(header.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 28), quint16(24));

        // The size comes from decoding the whole file, so a header that parses over a body that
        // does not gives a null image and fails here.
        QCOMPARE(loadSkinPicture(name).size(), size);
    }

    void picturesOfASetAreAllDifferent_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("large digits") << numbered(QStringLiteral("num-%1-l.bmp"), 10);
        QTest::newRow("small digits") << numbered(QStringLiteral("num-%1.bmp"), 10);
        QTest::newRow("reminder pictures") << numbered(QStringLiteral("event-%1.bmp"), 7);
        QTest::newRow("mute") << QStringList{"button-mute.bmp", "button-muted.bmp"};
        QTest::newRow("help") << QStringList{"button-help.bmp", "button-help-l.bmp"};
    }

    void picturesOfASetAreAllDifferent() {
        QFETCH(QStringList, names);
        QList<QImage> pictures;
        for (const QString& name : names) {
            pictures << loadSkinPicture(name);
            // Checked per file so a missing picture is named, instead of turning up later as two
            // null images comparing equal.
            QVERIFY2(!pictures.last().isNull(), qPrintable(name));
        }
        // Every pair is compared once: ten digits make 45 comparisons.
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            for (qsizetype j = i + 1; j < pictures.size(); ++j) {
                QVERIFY2(pictures[i] != pictures[j], qPrintable(names[i] + " = " + names[j]));
            }
        }
    }

    void digitIsLightOnBlack_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : numbered(QStringLiteral("num-%1-l.bmp"), 10) +
                                       numbered(QStringLiteral("num-%1.bmp"), 10)) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    void digitIsLightOnBlack() {
        QFETCH(QString, name);
        const QImage digit = loadSkinPicture(name);
        QVERIFY(!digit.isNull());

        // The box's edge belongs to the black clock panel, so neighbouring
        // digits never touch.
        for (int x = 0; x < digit.width(); ++x) {
            // The whole first and last row and the first and last column must be near black, with
            // grey below 16.
            QVERIFY(grey(digit, x, 0) < 16 && grey(digit, x, digit.height() - 1) < 16);
        }
        for (int y = 0; y < digit.height(); ++y) {
            QVERIFY(grey(digit, 0, y) < 16 && grey(digit, digit.width() - 1, y) < 16);
        }
        // Lit segments: a "1" still shows clearly, an "8" leaves most of the
        // box dark.
        const int area = digit.width() * digit.height();
        const int lit = litPixels(digit);
        // For a 40 by 55 digit the area is 2200, so lit must be above 66 and below 1100.
        QVERIFY2(lit > area * 3 / 100 && lit < area / 2, qPrintable(QString::number(lit)));
    }

    void smallDigitsStandOnTheLargeDigitsBaseline() {
        const QRect large = litBounds(loadSkinPicture(QStringLiteral("num-8-l.bmp")));
        const QRect small = litBounds(loadSkinPicture(QStringLiteral("num-8.bmp")));
        QCOMPARE(small.bottom(), large.bottom());
        QCOMPARE(small.left(), large.left());
        // Multiplying by 10 keeps the ratio check in integers: a large height of 40 allows a small
        // height from 20 to 32.
        QVERIFY(small.height() * 10 >= large.height() * 5);
        QVERIFY(small.height() * 10 <= large.height() * 8);
    }

    void litSeparatorIsBrighterThanDimmed() {
        const QImage lit = loadSkinPicture(QStringLiteral("separator.bmp"));
        const QImage dimmed = loadSkinPicture(QStringLiteral("separator-d.bmp"));
        QVERIFY(litPixels(lit) > 0);
        // The lit picture needs at least one lit pixel and more than twice the dimmed picture's
        // summed grey.
        QVERIFY(totalBrightness(lit) > 2 * totalBrightness(dimmed));
    }

    void windowGlyphIsAShapeOnTransparency_data() {
        QTest::addColumn<QImage>("glyph");
        QTest::addColumn<int>("size");
        // Top bar buttons are numbered from 1 through art::topBarButtonCount, and each is expected
        // as a 20 by 20 glyph.
        for (int button = 1; button <= art::topBarButtonCount; ++button) {
            QTest::addRow("top bar %d", button) << art::topBarGlyph(button) << 20;
        }
        for (const int size : {16, 22, 32, 48, 64}) {
            QTest::addRow("app icon %d", size) << art::appIcon(size) << size;
        }
    }

    void windowGlyphIsAShapeOnTransparency() {
        QFETCH(QImage, glyph);
        QFETCH(int, size);
        QCOMPARE(glyph.size(), QSize(size, size));
        QVERIFY(glyph.hasAlphaChannel());
        // Alpha 0 at the top-left corner shows the background is really transparent, not just that
        // an alpha channel exists.
        QCOMPARE(qAlpha(glyph.pixel(0, 0)), 0);
        int opaque = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Pixels with alpha above 200 count as ink; for size 16 the 256 pixels must give
                // more than 25 and fewer than 230.
                opaque += qAlpha(glyph.pixel(x, y)) > 200 ? 1 : 0;
            }
        }
        // Enough ink to read, yet not a filled square.
        QVERIFY2(opaque > size * size / 10 && opaque < size * size * 9 / 10,
                 qPrintable(QString::number(opaque)));
    }
};

QTEST_GUILESS_MAIN(TestArt)
#include "test_art.moc"

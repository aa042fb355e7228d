#include "AppIcons.h"
#include "art/WindowGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The largest difference of any channel of any pixel, both images taken as
// premultiplied ARGB.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest,
                                   std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    }
    return largest;
}

} // namespace

class TestAppIcons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySizeIsTheDrawingItself();
    void theScalableIconDrawsTheSamePicture();

private:
    QTemporaryDir folder;
    const QString name = QStringLiteral("example.test.Icon");
};

void TestAppIcons::everySizeIsTheDrawingItself() {
    QCOMPARE(writeAppIcons(folder.path(), name), QString());
    for (int size : appIconSizes) {
        const QString path = folder.filePath(QStringLiteral("%1x%1/apps/").arg(size) + name +
                                             QStringLiteral(".png"));
        const QImage written(path);
        QVERIFY2(!written.isNull(), qPrintable(path));
        QCOMPARE(written.size(), QSize(size, size));
        QCOMPARE(largestDifference(written, art::appIcon(size)), 0);
    }
}

void TestAppIcons::theScalableIconDrawsTheSamePicture() {
    QCOMPARE(writeAppIcons(folder.path(), name), QString());
    QSvgRenderer svg(
        folder.filePath(QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg")));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox(), QRect(0, 0, 64, 64));
    QImage rendered(64, 64, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter p(&rendered);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
    }
    // The same shapes through another path to the pixels: antialiased edges
    // may come out a shade apart (here they do not at all), a lost fill or
    // stroke is a whole colour apart.
    const int difference = largestDifference(rendered, art::appIcon(64));
    QVERIFY2(difference <= 16,
             qPrintable(QStringLiteral("a channel differs by %1").arg(difference)));
}

QTEST_MAIN(TestAppIcons)
#include "test_appicons.moc"

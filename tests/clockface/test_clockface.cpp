/*
 * Builds a ClockFace on a panel of the test's own and checks what the clock panel and its digits
 * show. Face holds what the face needs: a skin folder in a QTemporaryDir, a ManualClock and the
 * stopwatch DigitDisplay. It finds widgets by object name under sPanel_1. Each test makes its own
 * Face and writes pictures. It then calls the face's loading and showing methods, in that order,
 * before reading back the visible digits.
 */
#include "clockface/ui/ClockFace.h"
#include "core/Clock.h"
#include "core/UserError.h"
#include "core/ui/DigitDisplay.h"

#include <QFrame>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// The clock face as the window builds it: on a main panel and stopwatch
// digits of the test's own, with a skin folder holding the pictures the test
// writes, showing the time of a clock the test sets.
class Face {
public:
    Face() {
        sPanel_1.resize(337, 205);
        face = new ClockFace(&sPanel_1, stopkyDigits, clock);
    }

    void writePicture(const QString& name) const {
        // Any picture of the digit box size will do; the white fill just makes each file a valid
        // BMP whose presence is what matters.
        QImage picture(DigitDisplay::kBox, QImage::Format_RGB32);
        picture.fill(Qt::white);
        if (!picture.save(folder() + name, "BMP"))
            throw std::runtime_error("cannot write a picture");
    }
    void writeDigits(int from, int to) const {
        for (int d = from; d <= to; ++d)
            writePicture(QStringLiteral("num-%1-l.bmp").arg(d));
    }
    QString folder() const { return skin.path() + QLatin1Char('/'); }

    template <class Widget> Widget* child(const char* name) const {
        auto* found = sPanel_1.findChild<Widget*>(QString::fromLatin1(name));
        // Throws rather than returning null, so a widget missing under its name never reaches a
        // dereference.
        if (found == nullptr)
            throw std::runtime_error(std::string("no ") + name);
        return found;
    }
    QList<std::optional<int>> digits() const {
        QList<std::optional<int>> shown;
        for (int position = 1; position <= 4; ++position)
            shown << child<DigitDisplay>("HodinyDigits")->visibleDigit(position);
        return shown;
    }

    QTemporaryDir skin;
    // Starts at 04:32, which the four positions show as 0, 4, 3, 2.
    ManualClock clock{QDateTime(QDate(2026, 12, 11), QTime(4, 32))};
    QWidget sPanel_1;
    DigitDisplay stopkyDigits{{{8, 9}, {50, 9}, {98, 9}, {140, 9}, {188, 9}, {230, 9}}, nullptr};
    ClockFace* face = nullptr;
};

} // namespace

class TestClockFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelComesUpOnlyWhenShown() {
        Face face;
        auto* panel = face.child<QFrame>("sPanelHodiny");
        QCOMPARE(panel->parentWidget(), &face.sPanel_1);
        QCOMPARE(panel->pos(), QPoint(7, 40));
        QVERIFY(panel->isHidden());
        QCOMPARE(face.child<DigitDisplay>("HodinyDigits")->parentWidget(), panel);

        face.face->ShowClockPanel();
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->size(), QSize(188, 73));
    }

    void picturesBeforeAMissingOneStayLoaded() {
        Face face;
        // Only pictures 0 to 4 exist, so loading stops at num-5-l.bmp and the UserError names that
        // file.
        face.writeDigits(0, 4);
        try {
            face.face->LoadHodinyDigits(face.folder());
            QFAIL("a missing picture must fail");
        } catch (const UserError& error) {
            QVERIFY2(error.text().contains(QStringLiteral("num-5-l.bmp")),
                     qPrintable(error.text()));
        }
        face.face->ShowClockTime();
        QCOMPARE(face.digits(), (QList<std::optional<int>>{0, 4, 3, 2}));
        // A digit without its picture shows nothing in its place.
        face.clock.set(QDateTime(QDate(2026, 12, 11), QTime(5, 32)));
        // At 05:32 the 5 has no picture, so position 2 reads nullopt while 0, 3 and 2 still show.
        face.face->ShowClockTime();
        QCOMPARE(face.digits(), (QList<std::optional<int>>{0, std::nullopt, 3, 2}));
    }
};

QTEST_MAIN(TestClockFace)
#include "test_clockface.moc"

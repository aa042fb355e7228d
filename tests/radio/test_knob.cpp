/*
 * Tests the volume knob's scale of positions 0 to 127 and how the widget handles the pointer, keys
 * and wheel. knobscale::PositionAtPointer and AngleOfPosition are checked against table rows. In
 * those rows a Hold carries the held position and the pointer's previous offset, which decides how
 * moves near the gap at the bottom of the dial are read. KnobVolume itself is then driven by
 * synthetic events sent straight to it. Most widget tests record every positionChanged report, and
 * the expected lists count reports, not changes of value.
 */
#include "radio/ui/Knob.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

namespace {

// Stands both for "not held" in the hold column and for "no position" when PositionAtPointer gives
// none.
constexpr int noPosition = -1;

// The point at `radius` from the knob's centre in the direction of `degrees`
// (anticlockwise from the right), as an offset in screen directions.
QPointF towards(double degrees, double radius = 40.0) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // The y term is negated because screen y grows downwards, so 90° points up and towards(270)
    // lies straight below the centre.
    return {radius * std::cos(radians), -radius * std::sin(radians)};
}

void sendMouse(KnobVolume& knob, QEvent::Type type, QPointF offset) {
    // Offsets are taken from the centre of the widget's rectangle, in floating point so that
    // sub-pixel offsets survive.
    const QPointF local = QRectF(knob.rect()).center() + offset;
    // The left button counts as held in every event but a release, as a real drag reports it; a
    // release says no button is held any more.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, knob.mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&knob, &event);
}

// Only an angle delta is sent, with an empty pixel delta; in Qt's convention 120 is one notch of a
// mouse wheel, so smaller values act as touchpad fractions, and `inverted` marks natural
// scrolling.
void sendWheel(KnobVolume& knob, int deltaY, Qt::KeyboardModifiers modifiers, bool inverted) {
    const QPointF local = QRectF(knob.rect()).center();
    QWheelEvent event(local, knob.mapToGlobal(local), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, inverted);
    QApplication::sendEvent(&knob, &event);
}

} // namespace

class TestKnob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pointerPositions_data() {
        QTest::addColumn<QPointF>("offset");
        // The position the knob was held at before this pointer reading, or noPosition for a fresh
        // press.
        QTest::addColumn<int>("heldAt");
        // Where the held pointer was before; the centre when not yet seen.
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<int>("expected");
        // A default QPointF, the centre, as the earlier pointer of rows that have none.
        const QPointF unseen;

        // The scale runs clockwise over 300° from 240° (0) to -60° (127), about 2.36° a step, so
        // 180° gives (240 - 180) / 300 × 127 = 25.4, rounded to 25; the trailing numbers are such
        // unrounded values.
        QTest::newRow("240°, start of the scale") << towards(240) << noPosition << unseen << 0;
        QTest::newRow("-60°, end of the scale") << towards(-60) << noPosition << unseen << 127;
        QTest::newRow("180°, left") << towards(180) << noPosition << unseen << 25;         // 25.4
        QTest::newRow("0°, right") << towards(0) << noPosition << unseen << 102;           // 101.6
        QTest::newRow("100°, near the top") << towards(100) << noPosition << unseen << 59; // 59.27
        QTest::newRow("30°") << towards(30) << noPosition << unseen << 89;                 // 88.9
        QTest::newRow("-45°") << towards(-45) << noPosition << unseen << 121;              // 120.65
        // The 60° gap around the bottom splits at 270°: its left half reads as 0, its right half
        // as 127, and straight below belongs to the 0 side.
        QTest::newRow("gap, left of the bottom") << towards(255) << noPosition << unseen << 0;
        QTest::newRow("gap, right of the bottom") << towards(285) << noPosition << unseen << 127;
        QTest::newRow("straight below") << QPointF(0, 30) << noPosition << unseen << 0;
        // Any distance from the centre is read by angle alone; only the centre itself, having no
        // angle, yields no position.
        QTest::newRow("close to the centre") << towards(0, 2) << noPosition << unseen << 102;
        QTest::newRow("the centre itself") << QPointF(0, 0) << noPosition << unseen << noPosition;

        // With a hold at an end, the pointer is followed only on that end's half of the dial, so a
        // pointer gone through the gap cannot pull the knob to the far end; between the ends every
        // angle is followed.
        QTest::newRow("held at 0: right half ignored") << towards(30) << 0 << unseen << noPosition;
        QTest::newRow("held at 0: right of the gap ignored")
            << towards(285) << 0 << unseen << noPosition;
        QTest::newRow("held at 0: left half followed") << towards(180) << 0 << unseen << 25;
        QTest::newRow("held at 127: left half ignored")
            << towards(150) << 127 << unseen << noPosition;
        QTest::newRow("held at 127: straight below ignored")
            << QPointF(0, 30) << 127 << unseen << noPosition;
        QTest::newRow("held at 127: right half followed") << towards(0) << 127 << unseen << 102;
        QTest::newRow("held between the ends: gap to 0") << towards(255) << 5 << unseen << 0;
        QTest::newRow("held between the ends: any angle") << towards(30) << 64 << unseen << 89;

        // One fast move from near an end, the short way through the gap.
        QTest::newRow("from 2 to the right of the gap: 0")
            << towards(-70) << 2 << towards(235) << 0;
        // Unheld, -45° would read 121; coming from 235° at position 2, the short way is back
        // through the gap, so the knob stops at 0.
        QTest::newRow("from 2 through the gap onto the scale: 0")
            << towards(-45) << 2 << towards(235) << 0;
        QTest::newRow("from 125 to the left of the gap: 127")
            << towards(250) << 125 << towards(-55) << 127;
        QTest::newRow("from 125 to straight below: 127")
            << QPointF(0, 30) << 125 << towards(-55) << 127;
        QTest::newRow("from 121 through the gap onto the scale: 127")
            << towards(200) << 121 << towards(-45) << 127;
        // The pointer had been ignored on the far side: the knob keeps its end.
        QTest::newRow("held at 127, pointer back through the gap: 127")
            << towards(-40) << 127 << towards(250) << 127;
        // Unlike the "left half followed" row, the earlier pointer at -60° shows it came back
        // through the gap, so 200° (17 unheld) leaves the knob at 0.
        QTest::newRow("held at 0, pointer back through the gap: 0")
            << towards(200) << 0 << towards(-60) << 0;
        // Long moves the other way round stay with the pointer.
        QTest::newRow("from 2 into the gap on its side: 0")
            << towards(260) << 2 << towards(235) << 0;
        // 10° reads (240 - 10) / 300 × 127 = 97.4, so 97: a 160° jump across the top is followed
        // as it stands.
        QTest::newRow("from 30 over the top in one move")
            << towards(10) << 30 << towards(170) << 97;
        QTest::newRow("from 97 over the top in one move")
            << towards(170) << 97 << towards(10) << 30;
        // From 200° (position 17) to 20° is exactly half a turn either way; the expected 93 is the
        // reading at 20°, reached over the top.
        QTest::newRow("half a turn over the top") << towards(20) << 17 << towards(200) << 93;
    }

    void pointerPositions() {
        QFETCH(QPointF, offset);
        QFETCH(int, heldAt);
        QFETCH(QPointF, from);
        QFETCH(int, expected);
        // A hold is built only when the row has one, with the row's earlier pointer as lastOffset.
        const auto hold =
            heldAt == noPosition
                ? std::nullopt
                : std::optional<knobscale::Hold>({.position = heldAt, .lastOffset = from});
        // value_or maps "no position" onto noPosition so both kinds of row compare as ints.
        QCOMPARE(knobscale::PositionAtPointer(offset, hold).value_or(noPosition), expected);
    }

    void scaleAngles() {
        QCOMPARE(knobscale::AngleOfPosition(0), 240.0);
        QCOMPARE(knobscale::AngleOfPosition(127), -60.0);
        // Every position read back from its own angle.
        for (int position = 0; position <= 127; ++position) {
            // Each angle must round back onto its own position, so both functions must agree on
            // step size and rounding for all 128 positions.
            const QPointF offset = towards(knobscale::AngleOfPosition(position));
            QCOMPARE(knobscale::PositionAtPointer(offset, std::nullopt), position);
        }
    }

    void keys_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Up") << 30 << int(Qt::Key_Up) << 31;
        QTest::newRow("Right") << 30 << int(Qt::Key_Right) << 31;
        QTest::newRow("Down") << 30 << int(Qt::Key_Down) << 29;
        QTest::newRow("Left") << 30 << int(Qt::Key_Left) << 29;
        QTest::newRow("Page Up") << 30 << int(Qt::Key_PageUp) << 40;
        QTest::newRow("Page Down") << 30 << int(Qt::Key_PageDown) << 20;
        // Page steps clamp at the ends: 120 + 10 stops at 127 and 4 - 10 at 0.
        QTest::newRow("Page Up at 120") << 120 << int(Qt::Key_PageUp) << 127;
        QTest::newRow("Page Down at 4") << 4 << int(Qt::Key_PageDown) << 0;
        QTest::newRow("Up at 127") << 127 << int(Qt::Key_Up) << 127;
        QTest::newRow("Left at 0") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("Home") << 77 << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << 77 << int(Qt::Key_End) << 127;
    }

    void keys() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        KnobVolume knob;
        // setPosition reports too, so the spy is attached only afterwards, to count the key's
        // report alone.
        knob.setPosition(start);
        QSignalSpy changes(&knob, &KnobVolume::positionChanged);
        QTest::keyClick(&knob, Qt::Key(key));
        QCOMPARE(knob.position(), expected);
        // Reported even when the key cannot move the knob any further.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toInt(), expected);
    }

    void otherKeysPassOn() {
        KnobVolume knob;
        knob.setPosition(30);
        QSignalSpy changes(&knob, &KnobVolume::positionChanged);
        // Neither a letter nor Tab emits positionChanged, so these keys are not taken as steps.
        QTest::keyClick(&knob, Qt::Key_A);
        QTest::keyClick(&knob, Qt::Key_Tab);
        QCOMPARE(changes.size(), 0);
    }

    void settingClampsAndAlwaysReports() {
        KnobVolume knob;
        QSignalSpy changes(&knob, &KnobVolume::positionChanged);
        // 200 clamps to 127, setting 127 again still reports, and -3 clamps to 0: three reports in
        // all.
        knob.setPosition(200);
        knob.setPosition(127);
        knob.setPosition(-3);
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes[0].first().toInt(), 127);
        QCOMPARE(changes[1].first().toInt(), 127);
        QCOMPARE(changes[2].first().toInt(), 0);
    }

    void pressInsideTheCircleTakesFocusAndPosition() {
        // A real layout with a line edit holding focus first, so a press can show whether the knob
        // takes focus from it.
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* knob = new KnobVolume(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(knob);
        edit->setFocus();
        knob->setPosition(30);

        // A corner of the square lies outside the circle.
        sendMouse(*knob, QEvent::MouseButtonPress, QPointF(-52, -52));
        // The press outside the circle leaves both the position and the focus where they were.
        QCOMPARE(knob->position(), 30);
        QCOMPARE(window.focusWidget(), edit);

        // Inside the circle a press sets the position at once (0° reads 102) and moves focus to
        // the knob.
        sendMouse(*knob, QEvent::MouseButtonPress, towards(0));
        QCOMPARE(knob->position(), 102);
        QCOMPARE(window.focusWidget(), knob);
        // The release at the same spot keeps 102.
        sendMouse(*knob, QEvent::MouseButtonRelease, towards(0));
        QCOMPARE(knob->position(), 102);
    }

    void pressStraightBelowTheCentre_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("expected");
        // X reports the pointer with the fraction of its sub-pixel motion
        // (XInput 2): the pixel column straight below the centre comes with
        // x from 0 up to, not including, 1.
        for (const int start : {0, 1, 30, 64, 126, 127}) {
            const QByteArray from = "from " + QByteArray::number(start);
            QTest::newRow(from + ", on the pixel") << start << QPointF(0, 36) << 0;
            QTest::newRow(from + ", a fraction into the pixel")
                << start << QPointF(0.37, 36.6) << 0;
            QTest::newRow(from + ", the pixel's far edge") << start << QPointF(0.99, 20.5) << 0;
            QTest::newRow(from + ", 3 px to the left") << start << QPointF(-2.6, 36.2) << 0;
            // Past that pixel column, at x of 1.2, the point lies on the gap's right half, which
            // reads 127.
            QTest::newRow(from + ", the next column to the right")
                << start << QPointF(1.2, 36.2) << 127;
        }
    }

    void pressStraightBelowTheCentre() {
        QFETCH(int, start);
        QFETCH(QPointF, offset);
        QFETCH(int, expected);
        KnobVolume knob;
        // Every start, ends included, must give the same result, so the earlier position plays no
        // part in a fresh press.
        knob.setPosition(start);
        QList<int> positions;
        connect(&knob, &KnobVolume::positionChanged, [&](int p) { positions << p; });
        sendMouse(knob, QEvent::MouseButtonPress, offset);
        // The release at the same point reports the press's position a second time.
        sendMouse(knob, QEvent::MouseButtonRelease, offset);
        // The press sets the position and the release keeps it.
        QCOMPARE(positions, (QList<int>{expected, expected}));
    }

    void draggingNeverJumpsAcrossTheGap() {
        KnobVolume knob;
        QList<int> positions;
        connect(&knob, &KnobVolume::positionChanged, [&](int p) { positions << p; });

        // 180° reads 25, 230° reads 4.2 so 4, and 260° lies in the gap's left half so 0; 285° and
        // 0° are then on the side the 0 hold ignores. 170° is followed (29.6, so 30), 0° gives
        // 102, and -80° enters the gap's right half for 127. 265° is ignored at 127, and the
        // release reports 127 once more.
        sendMouse(knob, QEvent::MouseButtonPress, towards(180));
        sendMouse(knob, QEvent::MouseMove, towards(230));
        sendMouse(knob, QEvent::MouseMove, towards(260)); // into the gap: 0
        sendMouse(knob, QEvent::MouseMove, towards(285)); // on: ignored at 0
        sendMouse(knob, QEvent::MouseMove, towards(0));   // up the right side: ignored
        sendMouse(knob, QEvent::MouseMove, towards(170)); // back on the left: followed
        sendMouse(knob, QEvent::MouseMove, towards(0));
        sendMouse(knob, QEvent::MouseMove, towards(-80)); // gap from the right: 127
        sendMouse(knob, QEvent::MouseMove, towards(265)); // on: ignored at 127
        sendMouse(knob, QEvent::MouseButtonRelease, towards(265));
        QCOMPARE(positions, (QList<int>{25, 4, 0, 30, 102, 127, 127}));

        // Once released, the gap rule no longer holds the knob.
        sendMouse(knob, QEvent::MouseMove, towards(180));
        // This move carries the left button, as every sendMouse move does, yet with no press since
        // the release the knob stays at 127.
        QCOMPARE(knob.position(), 127);
        // A fresh press holds nothing, so 265° reads as the gap's left half, 0, although the knob
        // was at 127.
        sendMouse(knob, QEvent::MouseButtonPress, towards(265));
        QCOMPARE(knob.position(), 0);
    }

    void aFlickThroughTheGapStopsAtAnEnd() {
        KnobVolume knob;
        QList<int> positions;
        connect(&knob, &KnobVolume::positionChanged, [&](int p) { positions << p; });
        // 235° reads 2.1, so 2; the single move to -70° takes the short way back through the gap
        // and stops at 0, and the release reports 0 again.
        sendMouse(knob, QEvent::MouseButtonPress, towards(235));
        sendMouse(knob, QEvent::MouseMove, towards(-70));
        sendMouse(knob, QEvent::MouseButtonRelease, towards(-70));
        // -55° reads 124.9, so 125; releasing at 250° with no move in between still reads the
        // pointer from -55° through the gap, giving 127.
        sendMouse(knob, QEvent::MouseButtonPress, towards(-55));
        sendMouse(knob, QEvent::MouseButtonRelease, towards(250));
        QCOMPARE(positions, (QList<int>{2, 0, 0, 125, 127}));
    }

    void wheel_data() {
        // Expected values scale with the desktop's lines per notch rather than assuming a fixed
        // step.
        const int lines = QApplication::wheelScrollLines();
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("expected");
        QTest::newRow("one notch up") << 30 << QList<int>{120} << 0 << false << 30 + lines;
        QTest::newRow("two notches down")
            << 30 << QList<int>{-120, -120} << 0 << false << 30 - 2 * lines;
        // 40 + 40 + 20 + 20 = 120, one notch built from partial deltas.
        QTest::newRow("touchpad fractions add up")
            << 30 << QList<int>{40, 40, 20, 20} << 0 << false << 30 + lines;
        // The +100 stays short of a notch and is dropped when the direction turns; -60 - 60 then
        // makes one notch down.
        QTest::newRow("a change of direction drops the fraction")
            << 30 << QList<int>{100, -60, -60} << 0 << false << 30 - lines;
        QTest::newRow("held at the top") << 126 << QList<int>{120} << 0 << false << 127;
        QTest::newRow("held at the bottom") << 1 << QList<int>{-120} << 0 << false << 0;
        // Ctrl turns a notch into a page of ten, as Page Up does: 30 gives 40.
        QTest::newRow("Ctrl: a page per notch")
            << 30 << QList<int>{120} << int(Qt::ControlModifier) << false << 40;
        // With inverted set, a negative delta turns the knob up.
        QTest::newRow("natural scrolling follows the wheel")
            << 30 << QList<int>{-120} << 0 << true << 30 + lines;
    }

    void wheel() {
        QFETCH(int, start);
        QFETCH(QList<int>, deltas);
        QFETCH(int, modifiers);
        QFETCH(bool, inverted);
        QFETCH(int, expected);
        KnobVolume knob;
        knob.setPosition(start);
        for (const int delta : deltas)
            sendWheel(knob, delta, Qt::KeyboardModifiers(modifiers), inverted);
        QCOMPARE(knob.position(), expected);
    }
};

QTEST_MAIN(TestKnob)
#include "test_knob.moc"

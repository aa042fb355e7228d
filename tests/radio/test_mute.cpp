#include "core/UserError.h"
#include "radio/KnobScale.h"
#include "radio/Mute.h"
#include "radio/ui/Knob.h"

#include <QTest>

namespace {

// A knob wired the way the window wires it: every position it reports sets the
// output level (KnobVolumeChange). The mute image and tray item are plain values.
struct MutePanel {
    MutePanel() {
        QObject::connect(&knob, &KnobVolume::positionChanged,
                         [this](int position) { levels << KnobVolumeLevel(position); });
    }

    KnobVolume knob;
    QList<double> levels;
    QString picture = QStringLiteral("<built in>");
    QString trayCaption = QStringLiteral("Ztlumit zvuk");
    bool pictureMissing = false;
    Mute mute{MuteView{
                  .knobPosition = [this] { return knob.position(); },
                  .setKnobPosition = [this](int position) { knob.setPosition(position); },
                  .showPicture =
                      [this](const QString& file) {
                          if (pictureMissing)
                              throw UserError(QStringLiteral("Cannot open file"));
                          picture = file;
                      },
                  .setTrayCaption = [this](const QString& caption) { trayCaption = caption; },
              },
              [this](double level) { levels << level; }};
};

} // namespace

class TestMute : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knobLevels() {
        QCOMPARE(KnobVolumeLevel(30), 0.25f);
        QCOMPARE(KnobVolumeLevel(0), 0.0f);
        QCOMPARE(KnobVolumeLevel(120), 1.0f);
        QCOMPARE(KnobVolumeLevel(127), 127.0f / 120.0f);
    }

    void muteAndUnmute() {
        MutePanel panel;
        panel.knob.setPosition(30);
        panel.levels.clear();

        panel.mute.ToggleMute();
        QVERIFY(panel.mute.Muted());
        QCOMPARE(panel.knob.position(), 0);
        QCOMPARE(panel.levels, (QList<double>{0.0, 0.0}));
        QCOMPARE(panel.picture, "button-muted.bmp");
        QCOMPARE(panel.trayCaption, "Zesílit zvuk");

        panel.levels.clear();
        panel.mute.ToggleMute();
        QVERIFY(!panel.mute.Muted());
        QCOMPARE(panel.knob.position(), 30);
        QCOMPARE(panel.levels, (QList<double>{0.25, 0.25}));
        QCOMPARE(panel.picture, "button-mute.bmp");
        QCOMPARE(panel.trayCaption, "Ztlumit zvuk");
    }

    void unmutingReturnsToTheSavedPosition() {
        MutePanel panel;
        panel.knob.setPosition(30);
        panel.mute.ToggleMute();

        panel.knob.setPosition(60);
        QCOMPARE(panel.levels.last(), 0.5);
        QVERIFY(panel.mute.Muted());
        QCOMPARE(panel.trayCaption, "Zesílit zvuk");

        panel.mute.ToggleMute();
        QCOMPARE(panel.knob.position(), 30);
        QCOMPARE(panel.levels.last(), 0.25);
        QVERIFY(!panel.mute.Muted());
    }

    void missingPictureStopsTheToggleAfterTheKnob() {
        MutePanel panel;
        panel.knob.setPosition(30);
        panel.pictureMissing = true;
        QVERIFY_THROWS_EXCEPTION(UserError, panel.mute.ToggleMute());
        QCOMPARE(panel.knob.position(), 0);
        QVERIFY(!panel.mute.Muted());
        QCOMPARE(panel.trayCaption, "Ztlumit zvuk");
        QCOMPARE(panel.picture, "<built in>");
    }
};

QTEST_MAIN(TestMute)
#include "test_mute.moc"

// Mute on the radio panel: the knob, the mute picture, the tray item Ztlumit1
// and the output level of a real engine playing into the test's PulseAudio
// null sink.
#include "app/FormFixture.h"
#include "core/UserError.h"
#include "radio/KnobScale.h"
#include "radio/ui/Knob.h"
#include "radio/ui/RadioPanel.h"
#include "radioengine/EngineSession.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The skin's two mute pictures, told apart by colour.
QPixmap mutePicture(const QString& file) {
    QPixmap picture(21, 21);
    picture.fill(file == MutePictureFile(true) ? Qt::red : Qt::green);
    return picture;
}

// A skin that can lose its pictures.
class Skin final : public RadioPanelHost {
public:
    QPixmap skinPicture(const QString& file) const override {
        if (missing)
            throw UserError(QStringLiteral("Cannot open file"));
        return mutePicture(file);
    }
    bool missing = false;
};

// The radio panel on a plain frame with a started engine, the knob at 30 as
// the window's start leaves it.
struct MutePanel {
    MutePanel() {
        audio.StartAudioEngine();
        panel.setKnobPosition(30);
    }

    // Which of the skin's pictures the mute image shows, or "<built in>".
    QString picture() const {
        for (bool muted : {false, true}) {
            const QString file = MutePictureFile(muted);
            if (image->pixmap().toImage() == mutePicture(file).toImage())
                return file;
        }
        return QStringLiteral("<built in>");
    }
    QString trayCaption() const { return trayItem->text(); }
    // The sink's level in percent, as the engine reads it back once it has
    // taken the knob's last position to the server.
    int level() {
        radio::AudioEngine& engine = audio.audioEngine();
        if (!engine.waitForSoundServer() || !engine.waitForMasterVolume())
            return -1;
        const std::optional<float> volume = engine.masterVolume();
        return volume ? qRound(*volume * 100) : -1;
    }

    radio::EngineSession audio;
    Skin skin;
    QFrame frame;
    QFrame dialog;
    RadioPanel& panel = *new RadioPanel(&frame, &dialog, QString(), audio, skin);
    KnobVolume& knob = *frame.findChild<KnobVolume*>(QStringLiteral("KnobVolume"));
    QLabel* image = frame.findChild<QLabel*>(QStringLiteral("ImageMute"));
    QAction* trayItem = panel.findChild<QAction*>(QStringLiteral("Ztlumit1"));
};

} // namespace

class TestMute : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The engine plays into a PulseAudio server of the test's own.
    void initTestCase() {
        QVERIFY2(FormFixture::soundServer().isUp(),
                 qPrintable(FormFixture::soundServer().failure()));
    }

    void knobLevels() {
        QCOMPARE(KnobVolumeLevel(30), 0.25f);
        QCOMPARE(KnobVolumeLevel(0), 0.0f);
        QCOMPARE(KnobVolumeLevel(120), 1.0f);
        QCOMPARE(KnobVolumeLevel(127), 127.0f / 120.0f);
    }

    // The picture mutes, its tray twin unmutes.
    void muteAndUnmute() {
        MutePanel radio;
        QCOMPARE(radio.level(), 25);
        QSignalSpy knobMoves(&radio.knob, &KnobVolume::positionChanged);

        QTest::mouseClick(radio.image, Qt::LeftButton);
        QCOMPARE(radio.knob.position(), 0);
        QCOMPARE(knobMoves.takeFirst().at(0).toInt(), 0);
        QCOMPARE(radio.level(), 0);
        QCOMPARE(radio.picture(), "button-muted.bmp");
        QCOMPARE(radio.trayCaption(), "Zesílit zvuk");

        radio.trayItem->trigger();
        QCOMPARE(radio.knob.position(), 30);
        QCOMPARE(knobMoves.takeFirst().at(0).toInt(), 30);
        QCOMPARE(radio.level(), 25);
        QCOMPARE(radio.picture(), "button-mute.bmp");
        QCOMPARE(radio.trayCaption(), "Ztlumit zvuk");
    }

    void unmutingReturnsToTheSavedPosition() {
        MutePanel radio;
        radio.panel.ImageMuteClick();

        radio.knob.setPosition(60);
        QCOMPARE(radio.level(), 50);
        QCOMPARE(radio.trayCaption(), "Zesílit zvuk");

        radio.panel.ImageMuteClick();
        QCOMPARE(radio.knob.position(), 30);
        QCOMPARE(radio.level(), 25);
        QCOMPARE(radio.picture(), "button-mute.bmp");
        QCOMPARE(radio.trayCaption(), "Ztlumit zvuk");
    }

    void missingPictureStopsTheToggleAfterTheKnob() {
        MutePanel radio;
        radio.skin.missing = true;
        QVERIFY_THROWS_EXCEPTION(UserError, radio.panel.ImageMuteClick());
        // The knob has moved, and its change has set the level.
        QCOMPARE(radio.knob.position(), 0);
        QCOMPARE(radio.level(), 0);
        QCOMPARE(radio.trayCaption(), "Ztlumit zvuk");
        QCOMPARE(radio.picture(), "<built in>");

        // The state stayed unmuted: the next toggle mutes.
        radio.skin.missing = false;
        radio.panel.ImageMuteClick();
        QCOMPARE(radio.picture(), "button-muted.bmp");
        QCOMPARE(radio.trayCaption(), "Zesílit zvuk");
    }
};

QTEST_MAIN(TestMute)
#include "test_mute.moc"

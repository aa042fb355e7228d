// The radio panel on a plain frame with a real engine session: which of the
// station connection's reports it shows in message boxes, and over which
// window.
#include "app/FormFixture.h"
#include "calendar/TempDataFolder.h"
#include "core/ui/BoxPresenter.h"
#include "radio/ui/RadioPanel.h"
#include "radioengine/EngineError.h"
#include "radioengine/EngineSession.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

namespace {

// The panel's pictures are never asked for here.
class NoSkin final : public RadioPanelHost {
public:
    QPixmap skinPicture(const QString& /*file*/) const override { return {}; }
};

// The panel on a frame inside a window of its own, as the main window holds
// it; message boxes are shown over that window and closed at once.
struct PanelInWindow {
    PanelInWindow() {
        folder.write("radiostations.txt", "http://127.0.0.1:1/radio.mp3\r\nOdmitnuta\r\n\r\n");
        audio.StartAudioEngine();
        panel.loadStationList();
    }

    TempDataFolder folder;
    radio::EngineSession audio;
    NoSkin skin;
    QWidget window;
    QFrame* frame = new QFrame(&window);
    QFrame* dialog = new QFrame(&window);
    RadioPanel& panel = *new RadioPanel(frame, dialog, folder.path(), audio, skin);
    BoxPresenter boxes{&window};
    messages::ScopedPresenter showingBoxes{boxes};
    MessageBoxCatcher catcher;
};

// What the window thread's own last engine call left behind, set by the test.
constexpr radio::EngineError windowThreadError = radio::EngineError::BadHandle;

QString failureBox(radio::EngineError error) {
    return QStringLiteral("Can't play the stream\r\n(error code: %1)").arg(static_cast<int>(error));
}

} // namespace

class TestRadioPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(FormFixture::soundServer().isUp(),
                 qPrintable(FormFixture::soundServer().failure()));
    }

    void onlyAFailedConnectionShowsBoxes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("boxes");
        const QStringList none;
        const auto connect = radio::EngineError::Connect;
        QTest::newRow("connecting") << 0 << qint64{0} << QString() << none;
        // First the window thread's own last engine error, then the worker's.
        QTest::newRow("failed") << 1 << qint64{static_cast<int>(connect)} << QString()
                                << QStringList{failureBox(windowThreadError), failureBox(connect)};
        QTest::newRow("buffering") << 2 << qint64{80} << QString() << none;
        QTest::newRow("station name") << 3 << qint64{0} << QStringLiteral("Radio 1") << none;
        QTest::newRow("bit rate") << 4 << qint64{0} << QStringLiteral("bitrate: 128") << none;
        QTest::newRow("title") << 7 << qint64{0} << QStringLiteral("Artist - Song") << none;
        QTest::newRow("server status")
            << 8 << qint64{0} << QStringLiteral("HTTP/1.0 200 OK") << none;
    }

    void onlyAFailedConnectionShowsBoxes() {
        QFETCH(int, code);
        QFETCH(qint64, number);
        QFETCH(QString, text);
        QFETCH(QStringList, boxes);
        PanelInWindow radio;
        radio::setLastEngineError(windowThreadError);
        radio.audio.reporter().report(code, number, text);
        QCOMPARE(radio.catcher.texts(), boxes);
        for (const auto& box : radio.catcher.boxes)
            QCOMPARE(box.owner, &radio.window);
    }

    // The real path: the play button starts the station, the worker reports
    // from its own thread and waits while the panel shows its boxes.
    void refusedStationShowsBothBoxes() {
        PanelInWindow radio;
        QTest::mouseClick(radio.frame->findChild<QPushButton*>(QStringLiteral("sBitBtnPlay")),
                          Qt::LeftButton);
        QVERIFY(radio.audio.streamConnection().isConnecting());
        QTRY_VERIFY_WITH_TIMEOUT(!radio.audio.streamConnection().isConnecting(), 10000);
        QCOMPARE(radio.catcher.boxes.size(), 2);
        QCOMPARE(radio.catcher.boxes.last().text, failureBox(radio::EngineError::Connect));
        QCOMPARE(radio.catcher.boxes.last().owner, &radio.window);
    }
};

QTEST_MAIN(TestRadioPanel)
#include "test_radio_panel.moc"

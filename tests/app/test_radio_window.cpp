// The radio panel as the real window builds and wires it: where its controls
// sit, where its tray items sit in the tray menu, and that the selector, the
// step buttons, the preset buttons and their tray twins reach each other
// through the widgets the user touches; that mute shows the skin's pictures;
// and that a failed station shows its boxes over the window.
#include "app/FormFixture.h"
#include "app/TForm1.h"
#include "core/ui/BoxPresenter.h"
#include "radio/ui/Knob.h"
#include "radioengine/EngineError.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

const QString defaultHint = QStringLiteral("Pravým tlačítkem uložíte\r\nprávě hrající stanici");

// The real window over a data folder of its own, with an optional placement
// file and station list written before it starts. Errors are recorded, not
// shown in boxes that would wait for a click.
class RadioWindow {
public:
    explicit RadioWindow(const QByteArray& placement = {}, const QByteArray& stations = {}) {
        if (!placement.isEmpty())
            files.write(files.placementFile(), placement);
        if (!stations.isEmpty()) {
            // The fixture links the built list; the link goes, not the list.
            const QString list = files.dataFolder() + QStringLiteral("radiostations.txt");
            QFile::remove(list);
            files.write(list, stations);
        }
        window = std::make_unique<TForm1>(clock, files.dataFolder());
    }
    TForm1& form() { return *window; }
    // Shows the window as the program's start does.
    TForm1& shown() {
        showWindow(*window);
        return *window;
    }
    const QStringList& errorTexts() const { return errors.texts; }
    QString skinPicture(const char* file) const {
        return files.dataFolder() + QStringLiteral("SkinPlus/dark/") + QLatin1String(file);
    }

private:
    FormFixture files;
    ErrorRecorder errors;
    ManualClock clock{QDateTime(QDate(2026, 12, 11), QTime(10, 0))};
    std::unique_ptr<TForm1> window;
};

template <typename T> T* child(const QObject& parent, const QString& name) {
    auto* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("%s has no %s", qPrintable(parent.objectName()), qPrintable(name));
    return found;
}

void click(const QWidget& form, const char* button) {
    QTest::mouseClick(child<QPushButton>(form, QString::fromLatin1(button)), Qt::LeftButton);
}

QPushButton* presetButton(const QWidget& form, int k) {
    return child<QPushButton>(form, QStringLiteral("sButton%1").arg(k));
}

QAction* trayPreset(const QWidget& form, int k) {
    return child<QAction>(form, QStringLiteral("N%1").arg(10 * k + 1));
}

// The numbers of the tray presets that carry a check mark.
QList<int> checkedTrayPresets(const QWidget& form) {
    QList<int> checked;
    for (int k = 1; k <= 8; ++k)
        if (trayPreset(form, k)->isChecked())
            checked << k;
    return checked;
}

QStringList presetHints(const QWidget& form) {
    QStringList hints;
    for (int k = 1; k <= 8; ++k)
        hints << presetButton(form, k)->toolTip();
    return hints;
}

// Our own test server, whose stations send titles in each encoding.
RadioServers& titleServer() {
    static RadioServers server(RadioServers::Wanted{.fake = true});
    return server;
}

QString failureBox(radio::EngineError error) {
    return QStringLiteral("Can't play the stream\r\n(error code: %1)").arg(static_cast<int>(error));
}

} // namespace

class TestRadioWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsSitWhereTheWindowsDesignPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        const auto row = [](const QString& name, const char* parent, QRect rect) {
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(parent) << rect;
        };
        row("KnobVolume", "sPanel_1", {209, 4, 108, 108});
        row("ImageMute", "sPanel_1", {312, 88, 21, 21});
        row("sBitBtnBackw", "sPanel_1", {204, 120, 41, 25});
        row("sBitBtnPlay", "sPanel_1", {244, 120, 45, 25});
        row("sBitBtnForw", "sPanel_1", {288, 120, 41, 25});
        row("sPanelRadio", "sPanel_1", {4, 148, 329, 29});
        for (int k = 1; k <= 8; ++k)
            row(QStringLiteral("sButton%1").arg(k), "sPanelRadio", {24 * (k - 1), 4, 25, 21});
        row("sComboBoxRadio", "sPanelRadio", {200, 4, 125, 22});
    }

    void controlsSitWhereTheWindowsDesignPutsThem() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        RadioWindow window;
        TForm1& form = window.shown();
        QCOMPARE(window.errorTexts(), QStringList());
        auto* control = child<QWidget>(form, name);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), rect);
        QVERIFY(control->isVisible());
    }

    void pickingClearsTheTrayCheckMarksAndSteppingKeepsThem() {
        RadioWindow window;
        TForm1& form = window.shown();
        QCOMPARE(window.errorTexts(), QStringList());
        auto* selector = child<QComboBox>(form, QStringLiteral("sComboBoxRadio"));
        QVERIFY(selector->count() >= 4);

        QTest::mouseClick(presetButton(form, 3), Qt::LeftButton);
        QCOMPARE(selector->currentIndex(), 2);
        QCOMPARE(checkedTrayPresets(form), QList<int>{3});

        click(form, "sBitBtnForw");
        click(form, "sBitBtnForw");
        click(form, "sBitBtnBackw");
        QCOMPARE(selector->currentIndex(), 3);
        QCOMPARE(checkedTrayPresets(form), QList<int>{3});

        // Stepping in the selector with the keyboard is a pick like the mouse's.
        selector->setFocus();
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(selector->currentIndex(), 4);
        QCOMPARE(checkedTrayPresets(form), QList<int>{});
    }

    void rightPressStoresTheStationInTheButtonAndItsTrayTwin() {
        RadioWindow window;
        TForm1& form = window.shown();
        QCOMPARE(window.errorTexts(), QStringList());
        auto* selector = child<QComboBox>(form, QStringLiteral("sComboBoxRadio"));
        QVERIFY(selector->count() >= 5);
        for (int n = 0; n < 4; ++n)
            click(form, "sBitBtnForw");
        const QString fifth = selector->itemText(4);
        QCOMPARE(selector->currentText(), fifth);

        QPushButton* button = presetButton(form, 3);
        QTest::mousePress(button, Qt::RightButton);
        QVERIFY(button->font().bold());
        QTest::mouseRelease(button, Qt::RightButton);
        QVERIFY(!button->font().bold());
        QCOMPARE(button->toolTip(), fifth);
        QCOMPARE(trayPreset(form, 3)->text(), fifth);
        QCOMPARE(checkedTrayPresets(form), QList<int>{});

        // The tray twin now recalls the stored station, not station 3.
        click(form, "sBitBtnBackw");
        trayPreset(form, 3)->trigger();
        QCOMPARE(selector->currentIndex(), 4);
        QCOMPARE(checkedTrayPresets(form), QList<int>{3});
    }

    void presetsShowTheirDefaultHintAtEveryStart_data() {
        QTest::addColumn<QByteArray>("placementFile");
        QTest::newRow("no placement file") << QByteArray();
        QTest::newRow("placement file not to be read")
            << QByteArray("[TForm1]\r\nFormVersion=-1\r\nsButton2_Hint=Jazz\r\n");
    }

    void presetsShowTheirDefaultHintAtEveryStart() {
        QFETCH(QByteArray, placementFile);
        RadioWindow window(placementFile);
        TForm1& form = window.form();
        QCOMPARE(presetHints(form), QStringList(8, defaultHint));
        showWindow(form);
        QCOMPARE(window.errorTexts(), QStringList());
        QCOMPARE(presetHints(form), QStringList(8, defaultHint));
        // Each button still recalls the station of its own number.
        QTest::mouseClick(presetButton(form, 2), Qt::LeftButton);
        QCOMPARE(child<QComboBox>(form, QStringLiteral("sComboBoxRadio"))->currentIndex(), 1);
    }

    void trayMenuHoldsTheRadioItemsInTheirPlaces() {
        RadioWindow window;
        const TForm1& form = window.form();
        QStringList names;
        for (const QAction* item : child<QMenu>(form, QStringLiteral("PopupMenu1"))->actions())
            names << item->objectName();
        QCOMPARE(names,
                 (QStringList{"Obnovit1", "N3", "Spustitrdio1", "Ztlumit1", "N2", "N11", "N21",
                              "N31", "N41", "N51", "N61", "N71", "N81", "N1", "Ukonit1"}));
    }

    // The window hands the panel the pictures of its skin.
    void muteShowsTheSkinsPictures() {
        RadioWindow window;
        TForm1& form = window.shown();
        auto* image = child<QLabel>(form, QStringLiteral("ImageMute"));
        auto* knob = child<KnobVolume>(form, QStringLiteral("KnobVolume"));
        QAction* trayItem = child<QAction>(form, QStringLiteral("Ztlumit1"));

        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(window.errorTexts(), QStringList());
        QCOMPARE(image->pixmap().toImage(), QImage(window.skinPicture("button-muted.bmp")));
        QCOMPARE(trayItem->text(), "Zesílit zvuk");
        QCOMPARE(knob->position(), 0);

        trayItem->trigger();
        QCOMPARE(window.errorTexts(), QStringList());
        QCOMPARE(image->pixmap().toImage(), QImage(window.skinPicture("button-mute.bmp")));
        QCOMPARE(trayItem->text(), "Ztlumit zvuk");
        QCOMPARE(knob->position(), 30);
    }

    // The window's own engine session feeds the panel: a station that
    // refuses the connection shows both failure boxes over the window.
    void refusedStationShowsItsBoxesOverTheWindow() {
        RadioWindow window({}, "http://127.0.0.1:1/radio.mp3\r\nOdmitnuta\r\n\r\n");
        TForm1& form = window.shown();
        QCOMPARE(window.errorTexts(), QStringList());
        BoxPresenter boxes(&form);
        const messages::ScopedPresenter showingBoxes(boxes);
        MessageBoxCatcher catcher;
        click(form, "sBitBtnPlay");
        QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), 2, 10000);
        QCOMPARE(catcher.boxes.last().text, failureBox(radio::EngineError::Connect));
        for (const auto& box : catcher.boxes)
            QCOMPARE(box.owner, &form);
    }

    // Whatever encoding a station sends its title and name in, the today
    // line and the selector's tooltip show the Czech letters.
    void nowPlayingReachesTheTodayLineAndTheSelector_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("station"); // the server's name, else the listed one
        QTest::addColumn<QString>("title");
        QTest::newRow("UTF-8") << "/utf8.mp3"
                               << "Český rozhlas" << QStringLiteral("Příliš žluťoučký kůň");
        QTest::newRow("Windows-1250") << "/cp1250.mp3"
                                      << "Cp1250" << QStringLiteral("Příliš žluťoučký kůň");
        QTest::newRow("Latin-1") << "/latin1cz.mp3"
                                 << "Latin1cz" << QStringLiteral("Modrá je dobrá");
        QTest::newRow("numeric references") << "/entities.mp3"
                                            << "Entities"
                                            << "Příliš";
        QTest::newRow("Shoutcast reply, ; and ' inside")
            << "/icy.mp3"
            << "Fake ICY" << QStringLiteral("Kůň; it's");
        QTest::newRow("empty server name") << "/noname.mp3"
                                           << "Stanice"
                                           << "A;B";
    }
    void nowPlayingReachesTheTodayLineAndTheSelector() {
        QFETCH(QString, path);
        QFETCH(QString, station);
        QFETCH(QString, title);
        QVERIFY2(titleServer().isUp(), qPrintable(titleServer().failure()));
        RadioWindow window({}, (titleServer().fake() + path + "\r\nStanice\r\n\r\n").toUtf8());
        TForm1& form = window.shown();
        QCOMPARE(window.errorTexts(), QStringList());
        auto* selector = child<QComboBox>(form, QStringLiteral("sComboBoxRadio"));
        auto* hraje = child<QLabel>(form, QStringLiteral("sLabelHraje"));
        const auto plainToolTip = [&] {
            return QTextDocumentFragment::fromHtml(selector->toolTip()).toPlainText();
        };
        QCOMPARE(plainToolTip(), QStringLiteral("Stanice"));

        click(form, "sBitBtnPlay");
        QTRY_COMPARE_WITH_TIMEOUT(hraje->text(), QStringLiteral("hraje: ") + title, 10000);
        QCOMPARE(plainToolTip(),
                 station + QStringLiteral("\nDatový tok: 128 kb/s\nHraje: ") + title);
        // The title takes its turn after the own holiday's.
        for (int tick = 0; tick < 12 && hraje->isHidden(); ++tick)
            form.Timer1Timer();
        QVERIFY(!hraje->isHidden());

        // Switched off: no title, the listed name alone, the old turns.
        click(form, "sBitBtnPlay");
        QVERIFY(hraje->isHidden());
        QCOMPARE(plainToolTip(), QStringLiteral("Stanice"));
        for (int tick = 0; tick < 12; ++tick) {
            form.Timer1Timer();
            QVERIFY(hraje->isHidden());
        }
    }
};

QTEST_MAIN(TestRadioWindow)
#include "test_radio_window.moc"

/*
 * Builds the hidden clock frame with its four-digit display and two colon pictures, loads digit
 * pictures for the clock and the stopwatch from the skin folder, and shows the current hour and
 * minute. Each load call uses its own cache keyed by file name, so a digit file that fills several
 * positions is read once per call. The frame stays hidden until ShowClockPanel sizes and shows it.
 */
#include "clockface/ui/ClockFace.h"

#include "art/PictureFile.h"
#include "core/ui/DigitDisplay.h"

#include <QFrame>
#include <QHash>
#include <QLabel>

namespace {

// Top-left corners of the four digit boxes; the wider gap between the second and third leaves room
// for the colon at x 91.
const std::vector<QPoint> kHodinyBoxes{{8, 9}, {50, 9}, {98, 9}, {140, 9}};

QString largeDigitFile(int d) {
    return QStringLiteral("num-%1-l.bmp").arg(d);
}
QString smallDigitFile(int d) {
    return QStringLiteral("num-%1.bmp").arg(d);
}

// Reads each file once even though several positions show the same picture.
class PictureCache {
public:
    explicit PictureCache(QString pictureFolder) : folder(std::move(pictureFolder)) {}
    QPixmap get(const QString& name) {
        auto it = loaded.find(name);
        if (it == loaded.end())
            it = loaded.insert(name, loadPictureFile(folder + name));
        return *it;
    }

private:
    QString folder;
    QHash<QString, QPixmap> loaded;
};

QLabel* makeSeparatorPicture(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(91, 28, 5, 15); // fixed box, not fitted to the picture
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
    return label;
}

QFrame* makeHodinyPanel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("sPanelHodiny"));
    frame->move(7, 40);
    frame->hide(); // shown from the first show on
    return frame;
}

} // namespace

ClockFace::ClockFace(QWidget* sPanel_1, DigitDisplay& stopkyDigits, const Clock& clock_)
    : QObject(sPanel_1), clock(clock_), sPanelHodiny(makeHodinyPanel(sPanel_1)),
      hodiny(new DigitDisplay(kHodinyBoxes, sPanelHodiny)), stopky(&stopkyDigits),
      separator(makeSeparatorPicture(sPanelHodiny, "Separator")),
      separatorD(makeSeparatorPicture(sPanelHodiny, "SeparatorD")) {
    hodiny->setObjectName(QStringLiteral("HodinyDigits"));
    hodiny->setGeometry(0, 0, 188, 73);
    clockSeparator.addPair(separator, separatorD);
}

void ClockFace::LoadHodinyDigits(const QString& skinImageFolder) {
    PictureCache cache(skinImageFolder);
    for (int d = 0; d <= 9; ++d)
        for (int position = 1; position <= 4; ++position)
            hodiny->setPicture(position, d, cache.get(largeDigitFile(d)));
    separator->setPixmap(cache.get(QStringLiteral("separator.bmp")));
    separatorD->setPixmap(cache.get(QStringLiteral("separator-d.bmp")));
}

void ClockFace::LoadStopkyDigits(const QString& skinImageFolder) {
    PictureCache cache(skinImageFolder);
    for (int d = 0; d <= 9; ++d)
        for (int position = 1; position <= 6; ++position)
            stopky->setPicture(position, d,
                               cache.get(position <= 4 ? largeDigitFile(d) : smallDigitFile(d)));
    stopky->hideAll();
}

void ClockFace::ShowClockPanel() {
    sPanelHodiny->resize(188, 73);
    sPanelHodiny->show();
}

void ClockFace::HideClockDigits() {
    hodiny->hideAll();
}

void ClockFace::ShowClockTime() {
    // Read once, so hour and minute come from the same moment.
    const QTime now = clock.now().time();
    HideClockDigits();
    const int hour = now.hour();
    const int minute = now.minute();
    // Example: at 09:05 positions 1 to 4 show 0, 9, 0 and 5.
    hodiny->showDigit(1, hour / 10);
    hodiny->showDigit(2, hour % 10);
    hodiny->showDigit(3, minute / 10);
    hodiny->showDigit(4, minute % 10);
}

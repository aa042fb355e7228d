/*
 * Shows the next reminder on the main panel. It uses a design label for the line's text and seven
 * picture labels stacked at one spot, of which UpdateNearestEvent shows one. LoadEventImages fills
 * the pictures from the skin and leaves them hidden until the next update.
 */
#include "reminders/ui/NearestReminderView.h"

#include "art/PictureFile.h"
#include "core/ui/DesignLabel.h"
#include "reminders/NearestReminder.h"

#include <QLabel>

NearestReminderView::NearestReminderView(QWidget* sPanel_1)
    : QObject(sPanel_1),
      sLabelNearestEvent(makeDesignLabel(sPanel_1, "sLabelNearestEvent", {32, 184}, true)) {
    sLabelNearestEvent->setText(reminders::noReminderText);
    sLabelNearestEvent->adjustSize();
    // All seven share one geometry, so whichever picture is visible alone decides what the spot
    // shows.
    for (std::size_t k = 0; k < EventImages.size(); ++k) {
        auto* picture = new QLabel(sPanel_1);
        picture->setObjectName(QStringLiteral("EventImage%1").arg(k));
        picture->setGeometry(4, 176, 24, 26);
        picture->hide();
        EventImages[k] = picture;
    }
}

void NearestReminderView::LoadEventImages(const QString& skinImageFolder) {
    for (std::size_t k = 0; k < EventImages.size(); ++k) {
        EventImages[k]->hide();
        // The number in the file name is the picture's index, so event-0.bmp stands for no
        // reminder and event-3.bmp for action 2.
        EventImages[k]->setPixmap(
            loadPictureFile(skinImageFolder + QStringLiteral("event-%1.bmp").arg(k)));
    }
}

void NearestReminderView::HideEventImages() {
    for (QLabel* picture : EventImages)
        picture->hide();
}

void NearestReminderView::UpdateNearestEvent(const reminders::Slots& slots, const QDateTime& now) {
    const auto nearest = reminders::nearestReminder(slots, now);
    // Hiding all of them first keeps at most one picture visible, whatever the previous update
    // showed.
    HideEventImages();
    EventImages[static_cast<std::size_t>(reminders::nearestReminderPicture(nearest))]->show();
    sLabelNearestEvent->setText(reminders::nearestReminderLine(nearest, now));
    // The label is resized because the line's length changes with the action phrase.
    sLabelNearestEvent->adjustSize();
}

QString NearestReminderView::text() const {
    return sLabelNearestEvent->text();
}

int NearestReminderView::shownPicture() const {
    for (std::size_t k = 0; k < EventImages.size(); ++k) {
        // isVisibleTo the parent counts a picture as shown even while the panel itself is hidden.
        if (EventImages[k]->isVisibleTo(EventImages[k]->parentWidget()))
            return static_cast<int>(k);
    }
    return -1;
}

#pragma once

#include "reminders/ReminderSlot.h"

#include <QDateTime>
#include <QObject>
#include <array>

class QLabel;
class QWidget;

// The main panel's line that names the next reminder (sLabelNearestEvent) and
// the picture of its action to its left: seven pictures at one place, picture
// 0 for no reminder and picture a + 1 for action a, at most one shown.
class NearestReminderView : public QObject {
    Q_OBJECT
public:
    // Builds the label on sPanel_1, which owns it and this object.
    explicit NearestReminderView(QWidget* sPanel_1);

    // The pictures "event-0.bmp" … "event-6.bmp" of the skin image folder,
    // hidden. Throws UserError when one is missing or unreadable.
    void LoadEventImages(const QString& skinImageFolder);
    void HideEventImages();

    // Names the nearest of `slots` as seen at `now`, with its picture.
    void UpdateNearestEvent(const reminders::Slots& slots, const QDateTime& now);

    QString text() const;
    // The picture shown, or -1 when none is.
    int shownPicture() const;

private:
    QLabel* sLabelNearestEvent;
    std::array<QLabel*, reminders::actionCount + 1> EventImages{};
};

#pragma once

#include "reminders/ReminderSlot.h"

#include <QDateTime>
#include <QString>

// When the reminders fire. Once at the start of every minute the slots are
// examined in order; a slot is due when it is on and its time reads exactly
// the minute's "hh:nn". A one-time slot then fires when its date reads exactly
// today's "dd.mm.yyyy", an every-day slot whatever its date.
namespace reminders {

enum class Firing {
    None,
    OneTime,  // fires, then is switched off and saved
    EveryDay, // fires and stays on
};

Firing firingOf(const Slot& slot, const QDateTime& minute);

// What firing a slot does outside the reminders: the window, the radio, the
// desktop, the sound and the system. Each call may run a nested event loop
// (an information box), during which later minutes' reminders fire.
class ReminderHost {
public:
    virtual ~ReminderHost() = default;

    // The slot as its row shows it now.
    virtual Slot slot(int n) const = 0;
    // Switches the row's on-box off and saves every slot.
    virtual void switchOffAndSave(int n) = 0;

    // Puts the window above all others while the action of `firing` runs,
    // then back to the stacking the user chose.
    virtual void raiseAboveOthers(const Slot& firing) = 0;
    virtual void restoreStacking() = 0;

    virtual void playSignalSound(int count) = 0;
    // Switches the radio on with the station at this index of the selector.
    virtual void startStation(int stationIndex) = 0;
    virtual void openAddress(const QString& address) = 0;
    virtual void startProgram(const QString& path) = 0;
    // ".mp3" through the radio's engine, anything else through the player of
    // signal sounds.
    virtual void playAudioFile(const QString& path) = 0;
    virtual void playWave(const QString& path) = 0;
    virtual void shutDown() = 0;
};

// Fires every slot due at `minute`, in slot order, each one's action finished
// (its box closed) before the next slot is examined.
void CheckEvents(ReminderHost& host, const QDateTime& minute);

// What the desktop's notification says of a firing slot, for when the window
// is out of sight: the minute, then the action with its detail.
struct Announcement {
    QString summary;
    QString body;
};
Announcement announcementOf(const Slot& slot);

// The texts of the boxes that stand for an empty detail.
inline const QString noMessageText = QStringLiteral("Nebyla zadána žádná zpráva");
inline const QString noUrlText = QStringLiteral("Nebyla zadána žádná URL");
inline const QString noProgramText = QStringLiteral("Nebyl vybrán žádný program");
inline const QString noAudioText = QStringLiteral("Nebyl vybrán žádný audio soubor");

} // namespace reminders

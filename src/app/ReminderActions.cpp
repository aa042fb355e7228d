#include "app/ReminderActions.h"

#include "app/DesktopActions.h"
#include "app/DesktopNotification.h"
#include "app/SettingsPanel.h"
#include "app/SignalSound.h"
#include "core/UserError.h"
#include "radio/ui/RadioPanel.h"
#include "radioengine/EngineSession.h"
#include "reminders/ui/RemindersPanel.h"

#include <QWidget>

ReminderActions::ReminderActions(QWidget& window_, Stacking stacking_, RemindersPanel& reminders_,
                                 RadioPanel& radio_, radio::EngineSession& audio_,
                                 SignalSound& signalSound_, const SettingsPanel& settings_)
    : window(window_), stacking(std::move(stacking_)), reminders(reminders_), radio(radio_),
      audio(audio_), signalSound(signalSound_), settings(settings_) {}

reminders::Slot ReminderActions::slot(int n) const {
    return reminders.slot(n);
}

void ReminderActions::switchOffAndSave(int n) {
    reminders.switchOffAndSave(n);
}

void ReminderActions::raiseAboveOthers(const reminders::Slot& firing) {
    // Hidden in the notification area, minimised or behind other windows, the
    // window's box may go unseen (and on Wayland a window cannot put itself
    // on top): the desktop shows the reminder as well.
    if (window.isHidden() || window.isMinimized() || !window.isActiveWindow()) {
        const reminders::Announcement announcement = reminders::announcementOf(firing);
        desktop::notify(announcement.summary, announcement.body);
    }
    stackingBefore.push_back(stacking.onTop());
    stacking.setOnTop(true);
}

void ReminderActions::restoreStacking() {
    if (stackingBefore.empty())
        return;
    const bool before = stackingBefore.back();
    stackingBefore.pop_back();
    stacking.setOnTop(before);
}

void ReminderActions::playSignalSound(int count) {
    signalSound.play(settings.signalSoundPath(), count);
}

void ReminderActions::startStation(int stationIndex) {
    radio.startStationAt(stationIndex);
}

void ReminderActions::openAddress(const QString& address) {
    desktop::openAddress(address);
}

void ReminderActions::startProgram(const QString& path) {
    desktop::startProgram(path);
}

void ReminderActions::playAudioFile(const QString& path) {
    audio.PlayAudioFile(path);
}

void ReminderActions::playWave(const QString& path) {
    // The signal sound's player, as a wave file is played by name.
    signalSound.play(path, 1);
}

void ReminderActions::shutDown() {
    desktop::requestPowerOff();
}

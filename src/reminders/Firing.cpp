/*
 * Decides which reminder slots are due at a given minute and carries out their actions through a
 * ReminderHost. CheckEvents reads each slot afresh from the host and asks firingOf whether and how
 * it fires. It then keeps the window raised while perform runs and switches a one-time slot off
 * afterwards. announcementOf builds the desktop notification's text from the same slot. An action
 * that fails with UserError reaches the user as a message and does not stop the later slots.
 */
#include "reminders/Firing.h"

#include "core/CzechFormat.h"
#include "core/MessagePresenter.h"
#include "core/UserError.h"

namespace reminders {
namespace {

void inform(const QString& text) {
    messages::present({text, QStringLiteral("Information"), messages::Icon::Information});
}

// Only the exact text "-1" rings, and it asks the host for the signal sound with a count of 2.
void ringIfAsked(ReminderHost& host, const Slot& slot) {
    if (slot.beep == yes)
        host.playSignalSound(2);
}

// " 3" gives 3. An empty, non-numeric or negative text gives nothing.
std::optional<int> stationIndexOf(const Slot& slot) {
    bool isNumber = false;
    const int index = slot.stationIndex.trimmed().toInt(&isNumber);
    if (isNumber && index >= 0)
        return index;
    return std::nullopt;
}

void perform(ReminderHost& host, const Slot& slot) {
    // An action index outside 0 to 5 matches no case, so nothing happens.
    switch (static_cast<Action>(slot.action)) {
    case Action::ShowMessage:
        ringIfAsked(host, slot);
        inform(slot.messageText.isEmpty() ? noMessageText : slot.messageText);
        return;
    case Action::StartRadio:
        // A number the editor never stores starts nothing.
        if (const auto index = stationIndexOf(slot))
            host.startStation(*index);
        return;
    case Action::OpenUrl:
        ringIfAsked(host, slot);
        if (slot.url.isEmpty())
            inform(noUrlText);
        else
            host.openAddress(slot.url);
        return;
    case Action::StartProgram:
        ringIfAsked(host, slot);
        if (slot.programPath.isEmpty())
            inform(noProgramText);
        else
            host.startProgram(slot.programPath);
        return;
    // This action and StartRadio never ring first, in line with the editor, which stores no beep
    // for them.
    case Action::PlayAudio: {
        if (slot.audioPath.isEmpty()) {
            inform(noAudioText);
            return;
        }
        // The extension from the last full stop, letter case counting.
        const qsizetype dot = slot.audioPath.lastIndexOf(u'.');
        // "a.b.mp3" goes to playAudioFile. "song.MP3", "a.mp3.bak" and a name with no full stop go
        // to playWave.
        if (dot >= 0 && slot.audioPath.mid(dot) == QStringLiteral(".mp3"))
            host.playAudioFile(slot.audioPath);
        else
            host.playWave(slot.audioPath);
        return;
    }
    case Action::ShutDown:
        ringIfAsked(host, slot);
        host.shutDown();
        return;
    }
}

// The window stays above the others for as long as the action runs, however
// the action ends.
class RaisedWindow {
public:
    // The window is raised as soon as the object is built, which happens only for a slot that
    // fires.
    RaisedWindow(ReminderHost& host_, const Slot& firing) : host(host_) {
        host.raiseAboveOthers(firing);
    }
    ~RaisedWindow() { host.restoreStacking(); }
    RaisedWindow(const RaisedWindow&) = delete;
    RaisedWindow& operator=(const RaisedWindow&) = delete;

private:
    ReminderHost& host;
};

} // namespace

// A ShowMessage slot at "12:00" with the text "Call back" gives the summary "Připomínka v 12:00"
// and the body "Zobrazí upozornění: Call back". An OpenUrl slot with an empty URL gives just
// "Otevře URL".
Announcement announcementOf(const Slot& slot) {
    QString detail;
    switch (static_cast<Action>(slot.action)) {
    case Action::ShowMessage:
        detail = slot.messageText.isEmpty() ? noMessageText : slot.messageText;
        break;
    case Action::OpenUrl:
        detail = slot.url;
        break;
    case Action::StartProgram:
        detail = slot.programPath;
        break;
    case Action::PlayAudio:
        detail = slot.audioPath;
        break;
    case Action::StartRadio:
    case Action::ShutDown:
        break;
    }
    // An action outside 0 to 5 has no phrase and no detail, so the body stays empty. The isEmpty
    // check keeps body[0] from indexing an empty string.
    QString body = actionPhrase(slot.action);
    if (!body.isEmpty())
        body[0] = body[0].toUpper();
    if (!detail.isEmpty())
        body += QStringLiteral(": ") + detail;
    return {QStringLiteral("Připomínka v ") + slot.time, body};
}

Firing firingOf(const Slot& slot, const QDateTime& minute) {
    // Times are compared as exact text against czech::hourMinute's rendering of the minute, so a
    // time stored in any other form never fires.
    if (!slot.enabled || slot.time != czech::hourMinute(minute.time()))
        return Firing::None;
    // A one-time slot needs an every-day text of exactly "0". A text that is neither "0" nor "-1"
    // never fires, even on its date.
    if (slot.date == czech::shortDate(minute.date()) && slot.everyDay == no)
        return Firing::OneTime;
    if (slot.everyDay == yes)
        return Firing::EveryDay;
    return Firing::None;
}

void CheckEvents(ReminderHost& host, const QDateTime& minute) {
    for (int n = 1; n <= slotCount; ++n) {
        // Read when its turn comes: an earlier slot's box may have run a
        // while, and the user may have changed the rows meanwhile.
        const Slot slot = host.slot(n);
        const Firing firing = firingOf(slot, minute);
        if (firing == Firing::None)
            continue;
        {
            // The block ends the raised state before the next slot is read, and after
            // switchOffAndSave, so that save happens while the window is still raised.
            const RaisedWindow raised(host, slot);
            try {
                perform(host, slot);
            } catch (const UserError& error) {
                // The action failed; the slot has fired all the same.
                messages::present({error.text()});
            }
            // Only a one-time slot is switched off, and it is switched off even when its action
            // failed. An every-day slot stays on.
            if (firing == Firing::OneTime)
                host.switchOffAndSave(n);
        }
    }
}

} // namespace reminders

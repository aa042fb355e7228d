#pragma once

#include "reminders/Firing.h"

#include <functional>
#include <vector>

class QWidget;
class RadioPanel;
class RemindersPanel;
class SettingsPanel;
class SignalSound;
namespace radio {
class EngineSession;
} // namespace radio

// What a firing reminder does to the window, the radio, the sound and the
// desktop.
class ReminderActions final : public reminders::ReminderHost {
public:
    // How the window's stacking is read and set without changing the user's
    // stay-on-top setting.
    struct Stacking {
        std::function<bool()> onTop;
        std::function<void(bool)> setOnTop;
    };

    ReminderActions(QWidget& window, Stacking stacking, RemindersPanel& reminders,
                    RadioPanel& radio, radio::EngineSession& audio, SignalSound& signalSound,
                    const SettingsPanel& settings);

    reminders::Slot slot(int n) const override;
    void switchOffAndSave(int n) override;
    void raiseAboveOthers(const reminders::Slot& firing) override;
    void restoreStacking() override;
    void playSignalSound(int count) override;
    void startStation(int stationIndex) override;
    void openAddress(const QString& address) override;
    void startProgram(const QString& path) override;
    void playAudioFile(const QString& path) override;
    void playWave(const QString& path) override;
    void shutDown() override;

private:
    QWidget& window;
    Stacking stacking;
    RemindersPanel& reminders;
    RadioPanel& radio;
    radio::EngineSession& audio;
    SignalSound& signalSound;
    const SettingsPanel& settings;
    // The stacking before each raise still in effect, the innermost last: a
    // box of a later minute may open inside an earlier one's.
    std::vector<bool> stackingBefore;
};

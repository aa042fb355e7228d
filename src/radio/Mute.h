#pragma once

#include <QString>
#include <functional>

// The mute picture file in the skin image folder and the tray item's caption
// for a mute state.
QString MutePictureFile(bool muted);
QString MuteTrayCaption(bool muted);

// The image's hint, the same in both states.
inline const QString muteImageHint = QStringLiteral("Ztišit");

// What muting works on; the window owns the knob, the mute image and the tray
// item Ztlumit1. All four are needed.
struct MuteView {
    std::function<int()> knobPosition{};
    // Sets KnobVolume's position; its change event sets the level.
    std::function<void(int position)> setKnobPosition{};
    // Shows a picture of the skin image folder in ImageMute. May throw (a
    // missing picture): the rest of the toggle is then skipped.
    std::function<void(const QString& pictureFile)> showPicture{};
    std::function<void(const QString& caption)> setTrayCaption{};
};

// Mute drops the knob to 0 and remembers where it was; the second use puts it
// back there, even if the knob was moved in between.
class Mute {
public:
    Mute(MuteView view, std::function<void(double level)> setMasterVolume);

    // ImageMute's click and the tray item Ztlumit1.
    void ToggleMute();

    bool Muted() const { return muted; }
    int SavedKnobPosition() const { return savedKnobPosition; }

private:
    MuteView view;
    std::function<void(double level)> setMasterVolume{};
    bool muted = false;
    int savedKnobPosition = 0;
};

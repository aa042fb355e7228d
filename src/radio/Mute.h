#pragma once

#include <QString>

// The mute picture file in the skin image folder and the tray item's caption
// for a mute state.
QString MutePictureFile(bool muted);
QString MuteTrayCaption(bool muted);

// The image's hint, the same in both states.
inline const QString muteImageHint = QStringLiteral("Ztišit");

// Mute drops the knob to 0 and remembers where it was; the second use puts it
// back there, even if the knob was moved in between.
//
// A toggle (ImageMute's click and the tray item Ztlumit1) is a row of steps
// the panel runs in order: Begin, the knob moves, the picture shows the new
// state, the tray caption follows, the level is set, Finish. A step that fails
// (a missing picture) ends the toggle there: the knob has moved by then, but
// the state stays as it was.
class Mute {
public:
    // Where a toggle leads.
    struct Toggle {
        bool muted = false;
        int knobPosition = 0;
    };

    // The toggle's first step, given where the knob is now; muting remembers
    // that position.
    Toggle Begin(int knobPosition);
    // The toggle's last step: its state takes effect.
    void Finish(const Toggle& toggle) { muted = toggle.muted; }

    bool Muted() const { return muted; }
    int SavedKnobPosition() const { return savedKnobPosition; }

private:
    bool muted = false;
    int savedKnobPosition = 0;
};

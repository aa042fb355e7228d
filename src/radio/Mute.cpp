#include "radio/Mute.h"

#include "radio/KnobScale.h"

#include <utility>

QString MutePictureFile(bool muted) {
    return muted ? QStringLiteral("button-muted.bmp") : QStringLiteral("button-mute.bmp");
}

QString MuteTrayCaption(bool muted) {
    return muted ? QStringLiteral("Zesílit zvuk") : QStringLiteral("Ztlumit zvuk");
}

Mute::Mute(MuteView muteView, std::function<void(double level)> setVolume)
    : view(std::move(muteView)), setMasterVolume(std::move(setVolume)) {}

void Mute::ToggleMute() {
    // The order matters when the picture is missing: the knob has moved by
    // then, but the state and the tray caption stay as they were.
    const bool mute = !muted;
    if (mute)
        savedKnobPosition = view.knobPosition();
    view.setKnobPosition(mute ? 0 : savedKnobPosition);
    view.showPicture(MutePictureFile(mute));
    view.setTrayCaption(MuteTrayCaption(mute));
    // The knob's change event has set the level already; it is set once more
    // after the picture so the output follows the state just shown.
    setMasterVolume(mute ? 0.0 : KnobVolumeLevel(view.knobPosition()));
    muted = mute;
}

/*
 * Picks the mute picture and tray caption for a state, and works out a toggle's target: muting
 * saves the knob position, unmuting returns to it.
 */
#include "radio/Mute.h"

QString MutePictureFile(bool muted) {
    return muted ? QStringLiteral("button-muted.bmp") : QStringLiteral("button-mute.bmp");
}

QString MuteTrayCaption(bool muted) {
    return muted ? QStringLiteral("Zesílit zvuk") : QStringLiteral("Ztlumit zvuk");
}

Mute::Toggle Mute::Begin(int knobPosition) {
    const bool mute = !muted;
    if (mute)
        savedKnobPosition = knobPosition;
    return {.muted = mute, .knobPosition = mute ? 0 : savedKnobPosition};
}

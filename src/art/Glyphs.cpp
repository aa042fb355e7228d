/*
 * Wraps the art pictures as the Qt icon and pixmap types the window takes; appIcon gathers five
 * drawn sizes into one icon so Qt can choose the nearest size wherever it shows it.
 */
#include "art/Glyphs.h"

#include "art/Digits.h"
#include "art/PanelPictures.h"
#include "art/WindowGlyphs.h"

namespace glyphs {

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(art::appIcon(size)));
    return icon;
}

QIcon topBar(int button) {
    return QIcon(QPixmap::fromImage(art::topBarGlyph(button)));
}

QPixmap stopkySeparator(bool lit) {
    return QPixmap::fromImage(art::separator(lit));
}

QPixmap helpButton(bool pressed) {
    return QPixmap::fromImage(art::helpButton(pressed));
}

QPixmap muteButton(bool muted) {
    return QPixmap::fromImage(art::muteButton(muted));
}

} // namespace glyphs

#pragma once

#include <QIcon>
#include <QPixmap>

// The window's own pictures: the application icon, the top bar's glyphs and
// the stopwatch's colons. They are drawn, not read from the skin folder.
namespace glyphs {
QIcon appIcon();
QIcon topBar(int button); // 1..6, left to right
QPixmap stopkySeparator(bool lit);
QPixmap helpButton(bool pressed); // the help picture as the window is designed
QPixmap muteButton(bool muted);   // the mute picture as the window is designed
} // namespace glyphs

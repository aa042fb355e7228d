#pragma once

#include <QImage>

class QPainter;

// Pictures the window uses as icons. Unlike the skin bitmaps these have a
// transparent background.
namespace art {

// Number of buttons on the top bar.
inline constexpr int topBarButtonCount = 6;

// The glyph of top-bar button 1..6: main panel (house), reminders (bell),
// stopwatch and countdown (stopwatch), holidays (calendar), settings (gear),
// leave (power). Drawn for size x size pixels; null image for other numbers
// or a size below 1.
QImage topBarGlyph(int button, int size = 20);

// The application and notification-area icon, a small clock face, size x
// size pixels; null image for a size below 1.
QImage appIcon(int size);

// The icon's drawing on `p`, whose coordinates span its 64 x 64 design grid,
// with the details that suit `size` pixels (a vector copy takes 64). Lets
// the same icon go to any paint device, such as a scalable picture.
void paintAppIcon(QPainter& p, int size);

} // namespace art

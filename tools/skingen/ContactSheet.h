#pragma once

#include <QImage>

// One picture showing everything the art library draws, enlarged so each
// pixel can be judged: the digits alone and assembled the way the clock and
// the stopwatch show them, the panel bitmaps, the top bar and the
// application icon at its usual sizes.
QImage contactSheet(int zoom = 4);

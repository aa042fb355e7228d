#pragma once

#include <QImage>

// The clock face's digit pictures, drawn as a seven-segment display on the
// black clock panel. All of them are meant to be shown unscaled.
namespace art {

// Size of every digit picture; the clock and the stopwatch place them in
// boxes of this size.
inline constexpr int digitWidth = 40;
inline constexpr int digitHeight = 55;

// Size of the blinking two-dot separator between digit pairs.
inline constexpr int separatorWidth = 5;
inline constexpr int separatorHeight = 15;

// A large digit d (0..9) filling its 40 x 55 box. Null image for other d.
QImage largeDigit(int d);

// A digit d (0..9) about two thirds the size of a large one, in a 40 x 55
// box, standing on the same baseline and starting at the same left edge as a
// large digit, so it can sit in the stopwatch row beside them. Null image for
// other d.
QImage smallDigit(int d);

// The colon between hours and minutes, 5 x 15; lit or dimmed for the blink.
// Its dots are centred on the digits' middle when the separator is placed
// 19 pixels lower than the top of the digit boxes.
QImage separator(bool lit);

} // namespace art

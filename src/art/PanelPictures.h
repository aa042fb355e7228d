#pragma once

#include <QImage>

// Small bitmaps that sit on the skin's dark panels. They are drawn on the
// panel colour because the program shows them as plain bitmaps, without
// transparency.
namespace art {

inline constexpr int eventIconWidth = 24;
inline constexpr int eventIconHeight = 26;
inline constexpr int panelButtonSize = 21;

// Number of reminder pictures: 0 for "nothing pending", then one per
// reminder action.
inline constexpr int eventIconCount = 7;

// The picture beside the nearest-reminder line, 24 x 26: 0 no reminder
// pending; 1 message, 2 radio, 3 web address, 4 program, 5 audio file,
// 6 shutdown (a reminder's action number plus one). Null image for other
// numbers.
QImage eventIcon(int number);

// The mute picture, 21 x 21: a speaker with sound waves, or crossed out
// while the sound is muted.
QImage muteButton(bool muted);

// The small arrows of the skin's spin and date fields, on a transparent
// ground: pointing up, or down.
inline constexpr int fieldArrowWidth = 7;
inline constexpr int fieldArrowHeight = 4;
QImage fieldArrow(bool up);

// The help picture, 21 x 21: a round "i" button, raised or pushed in.
QImage helpButton(bool pressed);

} // namespace art

#pragma once

#include <QPointF>
#include <optional>

// The volume knob's scale: positions 0 … 127 over 300°, angles in degrees
// counted anticlockwise from the right, position 0 at 240° (lower left) and
// 127 at -60° (lower right). The 60° below the centre are the gap.
namespace knobscale {

constexpr int minimum = 0;
constexpr int maximum = 127;
constexpr int pageStep = 10;
constexpr double angleAtMinimum = 240.0;
constexpr double sweep = 300.0;

double AngleOfPosition(int position);

// While the left button is held: where the knob sits and where the pointer
// was last seen off the centre (the centre itself while it has not been).
struct Hold {
    int position = minimum;
    QPointF lastOffset;
};

// The position under a pointer at `offset` from the knob's centre (screen
// directions: y grows downwards). A pointer in the gap takes the nearer end,
// straight below counting as 0. While the button is held:
// - a pointer across the gap from the end the knob sits at is ignored: the
//   right half at 0, the left half (and straight below) at 127;
// - a pointer that came the short way round through the gap since it was last
//   seen stops the knob at the end of the knob's own side, so that a fast flick
//   never turns near silence into full volume or back.
// Nothing for a pointer exactly on the centre, which has no angle.
std::optional<int> PositionAtPointer(QPointF offset, std::optional<Hold> hold);

// The position after a key press (arrows ±1, Page Up/Down ±10, Home, End),
// kept within the scale; nothing for keys the knob does not use.
std::optional<int> PositionAfterKey(int position, int key);

} // namespace knobscale

// KnobVolumeChange: the output level for a knob position, position ÷ 120 as a
// 32-bit float. Positions above 120 ask for more than full level; the engine
// holds those at 100 %.
float KnobVolumeLevel(int position);

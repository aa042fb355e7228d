#include "radio/KnobScale.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace knobscale {

namespace {

constexpr double gapMiddle = 270.0;
constexpr double angleAtMaximum = angleAtMinimum - sweep;

int clamped(int position) {
    return std::clamp(position, minimum, maximum);
}

// The pointer's angle in (-90°, 270°]: the scale is one piece and the gap
// lies at both ends, (240°, 270°] towards 0 and (-90°, -60°) towards 127.
double scaleAngle(QPointF offset) {
    // Screen y grows downwards; the scale's angles grow anticlockwise.
    const double angle = std::atan2(-offset.y(), offset.x()) * 180.0 / std::numbers::pi;
    return angle <= gapMiddle - 360.0 ? angle + 360.0 : angle;
}

} // namespace

double AngleOfPosition(int position) {
    return angleAtMinimum - sweep * clamped(position) / maximum;
}

std::optional<int> PositionAtPointer(QPointF offset, std::optional<Hold> hold) {
    if (offset.isNull())
        return std::nullopt;
    const std::optional<int> heldAt = hold ? std::optional<int>(hold->position) : std::nullopt;
    if (heldAt == minimum && offset.x() > 0)
        return std::nullopt;
    // Straight below belongs to 0's side of the gap.
    const bool leftHalf = offset.x() < 0 || (offset.x() == 0 && offset.y() > 0);
    if (heldAt == maximum && leftHalf)
        return std::nullopt;
    const double angle = scaleAngle(offset);
    // The scale's angles run in one piece from the right of the gap round the
    // top to its left, so a move that differs by more than half a turn went the
    // shorter way, through the gap.
    if (hold && !hold->lastOffset.isNull() &&
        std::abs(angle - scaleAngle(hold->lastOffset)) > 180.0)
        return 2 * hold->position < maximum ? minimum : maximum;
    if (angle > angleAtMinimum)
        return minimum;
    if (angle < angleAtMaximum)
        return maximum;
    return clamped(static_cast<int>(std::lround((angleAtMinimum - angle) * maximum / sweep)));
}

std::optional<int> PositionAfterKey(int position, int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return clamped(position + 1);
    case Qt::Key_Down:
    case Qt::Key_Left:
        return clamped(position - 1);
    case Qt::Key_PageUp:
        return clamped(position + pageStep);
    case Qt::Key_PageDown:
        return clamped(position - pageStep);
    case Qt::Key_Home:
        return minimum;
    case Qt::Key_End:
        return maximum;
    default:
        return std::nullopt;
    }
}

} // namespace knobscale

float KnobVolumeLevel(int position) {
    return static_cast<float>(position) / 120.0f;
}

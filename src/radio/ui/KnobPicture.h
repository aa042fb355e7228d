#pragma once

#include <QPainter>
#include <QRectF>

// The volume knob's picture inside `area`: the scale with its lit arc and a
// turned metal knob whose knurled grip and finger dimple sit at the angle of
// `position`; the light stays above, as on a real knob. `focused` adds the ring
// that tells the user the keys act on the knob.
void PaintKnobPicture(QPainter& painter, const QRectF& area, int position, bool focused);

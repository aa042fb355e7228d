#pragma once

#include <QRgb>

// The colours of the dark skin. Everything the art functions draw takes its
// colours from here, so the bitmaps and the window glyphs stay one family.
namespace art::palette {

// The skin's panels; bitmaps that sit on them are drawn on this colour
// because bitmaps carry no alpha.
inline constexpr QRgb panel = qRgb(26, 26, 26);
inline constexpr QRgb text = qRgb(179, 179, 179);
inline constexpr QRgb accent = qRgb(55, 148, 229);
inline constexpr QRgb accentLight = qRgb(120, 192, 255);

// Clock face: black panel, lit segments near-white with a cool cast, unlit
// segments just visible enough to show the display's shape.
inline constexpr QRgb clockPanel = qRgb(0, 0, 0);
inline constexpr QRgb segmentLit = qRgb(226, 238, 255);
inline constexpr QRgb segmentUnlit = qRgb(19, 23, 29);

// A single warm colour for "off" and "danger": muted sound, shutdown.
inline constexpr QRgb warning = qRgb(232, 98, 82);

} // namespace art::palette

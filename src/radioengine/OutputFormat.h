#pragma once

namespace radio {

// What the engine plays: interleaved 32-bit float stereo at 44100 Hz.
inline constexpr int outputRate = 44100;
inline constexpr int outputChannels = 2;

} // namespace radio

/*
 * Estimates the strongest frequency in a block of samples. A power-of-two prefix is Hann-windowed
 * and run through an iterative FFT. The largest bin above 20 Hz is then refined by fitting a
 * parabola to the log magnitudes of that bin and its two neighbours.
 */
#include "Pitch.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// In-place radix-2 FFT; the size is a power of two.
void transform(std::vector<std::complex<double>>& values) {
    const std::size_t size = values.size();
    // Bit-reversal permutation: j is kept as i with its bits reversed by carrying from the top bit
    // down; for size 8, i = 1 gives j = 4 and i = 3 gives j = 6. Swapping only when i < j
    // exchanges each pair once.
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(values[i], values[j]);
    }
    // Butterfly passes double the block length each time; the twiddle turn starts at 1 and is
    // multiplied by step, which is e^(-2πi/length).
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> turn(1.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto even = values[start + k];
                const auto odd = values[start + k + length / 2] * turn;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                turn *= step;
            }
        }
    }
}

} // namespace

double dominantFrequency(std::span<const float> samples, double rate) {
    std::size_t size = 1024;
    if (samples.size() < size)
        return 0.0;
    // Largest power of two that fits, capped at 65536: 3000 samples give 2048.
    while (size * 2 <= samples.size() && size < 65536)
        size *= 2;
    std::vector<std::complex<double>> values(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The Hann window is zero at both ends, so energy leaks less into far bins and the peak
        // stays narrow.
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                   static_cast<double>(size - 1));
        values[i] = samples[i] * window;
    }
    transform(values);
    // Above 20 Hz: below that lies only a DC offset.
    const auto lowest = static_cast<std::size_t>(20.0 * static_cast<double>(size) / rate) + 1;
    std::size_t peak = lowest;
    // Stopping short of size/2 - 1 keeps peak + 1 inside the positive-frequency half.
    for (std::size_t k = lowest; k < size / 2 - 1; ++k) {
        if (std::abs(values[k]) > std::abs(values[peak]))
            peak = k;
    }
    // A Hann window makes a tone's peak nearly a Gaussian: its logarithm is
    // a parabola whose top lies between the bins.
    const double before = std::log(std::abs(values[peak - 1]) + 1e-12);
    const double at = std::log(std::abs(values[peak]) + 1e-12);
    const double after = std::log(std::abs(values[peak + 1]) + 1e-12);
    const double curvature = before - 2.0 * at + after;
    // Vertex of the parabola through (-1, before), (0, at), (1, after). If the three points do not
    // bend downward, the bin is used as it is; equal neighbours give offset 0.
    const double offset = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
    // Each bin spans rate/size hertz; 20.5 bins at 44100 Hz over 2048 points is about 441.4 Hz.
    return (static_cast<double>(peak) + offset) * rate / static_cast<double>(size);
}

#pragma once

#include <span>

// The frequency that carries the most energy in `samples`, taken `rate` times
// a second: the highest peak of the spectrum (Hann window), placed between
// its neighbouring bins, so a pure tone is found to a fraction of a hertz.
// At most the first 65536 samples count; 0 for fewer than 1024.
double dominantFrequency(std::span<const float> samples, double rate);

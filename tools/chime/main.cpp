// mkchime OUTPUT.wav: writes the program's default signal sound, a soft
// two-note chime (E6 then B5, bell-like partials, 0.9 s), as 16-bit mono PCM
// at 44.1 kHz.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;

struct Note {
    double startSeconds;
    double frequency;
};

// A struck bell: the fundamental and two quieter partials, each dying away at
// its own pace, with a 5 ms attack so the start does not click.
double bell(double t, double frequency) {
    if (t < 0)
        return 0;
    const double attack = std::min(1.0, t / 0.005);
    constexpr double tau = 2 * std::numbers::pi;
    return attack * (0.60 * std::exp(-t * 4.0) * std::sin(tau * frequency * t) +
                     0.25 * std::exp(-t * 7.0) * std::sin(tau * frequency * 2.0 * t) +
                     0.10 * std::exp(-t * 11.0) * std::sin(tau * frequency * 3.0 * t));
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkchime OUTPUT.wav\n");
        return 2;
    }
    const Note notes[] = {{0.0, 1318.51}, {0.18, 987.77}};
    const int frames = static_cast<int>(0.9 * rate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0;
        for (const Note& note : notes)
            value += bell(t - note.startSeconds, note.frequency);
        // A short fade at the very end so the last sample is silence.
        const double fade = std::min(1.0, (0.9 - t) / 0.02);
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(value * fade * 0.55 * 32767));
    }

    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    putLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLittleEndian(wav, 16, 4);       // format chunk size
    putLittleEndian(wav, 1, 2);        // PCM
    putLittleEndian(wav, 1, 2);        // mono
    putLittleEndian(wav, rate, 4);     // frames per second
    putLittleEndian(wav, rate * 2, 4); // bytes per second
    putLittleEndian(wav, 2, 2);        // bytes per frame
    putLittleEndian(wav, 16, 2);       // bits per sample
    wav += "data";
    putLittleEndian(wav, dataBytes, 4);
    for (const std::int16_t sample : samples)
        putLittleEndian(wav, static_cast<std::uint16_t>(sample), 2);

    // Written beside the target and renamed, so a build never leaves half a file.
    const std::string temporary = std::string(argv[1]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "mkchime: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::perror("mkchime");
        return 1;
    }
    return 0;
}

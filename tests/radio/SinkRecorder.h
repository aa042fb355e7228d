#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

// What reached the null sink, as recorded from its monitor with parec: mono
// 16-bit samples at 44100 Hz. The test's event loop keeps running while it
// records, so the radio's reports are still handled meanwhile.
struct Recording {
    std::vector<std::int16_t> samples;

    double rms() const;
    // The strength of one frequency (Goertzel), comparable between frequencies.
    double toneStrength(double frequency) const;
    bool hasTone(double frequency, double otherFrequency) const;
    bool isSilent() const { return rms() < 30.0; }
    // The pitch heard: the frequency with the most energy, to a fraction of a hertz.
    double dominantFrequency() const;
    // For failure messages: level and both tones' strengths.
    QString describe(double frequency, double otherFrequency) const;
};

// Records `length` of what reaches the sink from now on. The sink's monitor is
// listened to from its first recording on: a listener started afresh hears
// nothing for a second or more after a stream starts on the sink.
Recording recordSink(const QString& sink, std::chrono::milliseconds length);

// Checks that a recording holds `frequency` rather than `other`, and says what it holds if not.
#define VERIFY_TONE(recordingExpression, frequency, other)                                         \
    do {                                                                                           \
        const Recording heard_ = (recordingExpression);                                            \
        QVERIFY2(heard_.hasTone(frequency, other), qPrintable(heard_.describe(frequency, other))); \
    } while (false)

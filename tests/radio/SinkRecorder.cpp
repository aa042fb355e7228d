#include "SinkRecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {
constexpr double sampleRate = 44100.0;
}

double Recording::rms() const {
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (const auto sample : samples)
        sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double Recording::toneStrength(double frequency) const {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (const auto sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    return samples.empty() ? 0.0 : std::sqrt(power) / static_cast<double>(samples.size());
}

bool Recording::hasTone(double frequency, double otherFrequency) const {
    return rms() > 500.0 && toneStrength(frequency) > 10.0 * toneStrength(otherFrequency);
}

Recording recordSink(const QString& sink, std::chrono::milliseconds length) {
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                 QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    Recording recording;
    if (!parec.waitForStarted(5000))
        return recording;
    // The monitor delivers in bursts and only after a start-up delay, so
    // count samples, not time. The first tenth of a second is left out: it
    // may hold what the sink rendered before we asked.
    const qsizetype skipBytes = 4410 * 2;
    const qsizetype wantedBytes = skipBytes + static_cast<qsizetype>(length.count()) * 441 / 10 * 2;
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    while (bytes.size() < wantedBytes && timer.elapsed() < length.count() + 8000) {
        QTest::qWait(20);
        bytes += parec.readAllStandardOutput();
    }
    parec.terminate();
    parec.waitForFinished(5000);
    bytes = bytes.mid(skipBytes, wantedBytes - skipBytes);
    recording.samples.resize(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(recording.samples.data(), bytes.constData(), recording.samples.size() * 2);
    return recording;
}

QString Recording::describe(double frequency, double otherFrequency) const {
    return QStringLiteral("%1 samples, rms %2, %3 Hz %4, %5 Hz %6")
        .arg(samples.size())
        .arg(rms())
        .arg(frequency)
        .arg(toneStrength(frequency))
        .arg(otherFrequency)
        .arg(toneStrength(otherFrequency));
}

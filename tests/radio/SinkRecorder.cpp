#include "SinkRecorder.h"

#include "Pitch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <map>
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

double Recording::dominantFrequency() const {
    const std::vector<float> values(samples.begin(), samples.end());
    return ::dominantFrequency(values, sampleRate);
}

bool Recording::hasTone(double frequency, double otherFrequency) const {
    return rms() > 500.0 && toneStrength(frequency) > 10.0 * toneStrength(otherFrequency);
}

namespace {

// parec writing what the sink's monitor delivers into a file, from the first
// recording until the application object ends. It never waits for the test
// to read, so no old audio piles up in the sound server meanwhile, and the
// file's size tells what arrived after a given moment.
class MonitorListener : public QObject {
public:
    MonitorListener(const QString& sink, QObject* parent)
        : QObject(parent), path(folder.filePath(QStringLiteral("monitor.raw"))) {
        parec.setStandardOutputFile(path);
        parec.start(QStringLiteral("parec"),
                    {QStringLiteral("-d"), sink + QStringLiteral(".monitor"),
                     QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                     QStringLiteral("--latency-msec=20")});
        parec.waitForStarted(5000);
    }
    ~MonitorListener() override {
        parec.terminate();
        parec.waitForFinished(5000);
    }

    bool isListening() const { return parec.state() == QProcess::Running; }
    qint64 heard() const { return QFileInfo(path).size(); }
    QByteArray bytes(qint64 from, qint64 size) const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
            return {};
        return file.read(size);
    }

private:
    QTemporaryDir folder;
    QString path;
    QProcess parec;
};

MonitorListener& listenerOf(const QString& sink) {
    // Children of the application object, so that they end with it rather
    // than among the program's static objects once Qt is gone. One whose
    // parec has ended, its sound server stopped, is replaced.
    static std::map<QString, QPointer<MonitorListener>> listeners;
    QPointer<MonitorListener>& listener = listeners[sink];
    if (!listener || !listener->isListening()) {
        delete listener;
        listener = new MonitorListener(sink, QCoreApplication::instance());
    }
    return *listener;
}

} // namespace

Recording recordSink(const QString& sink, std::chrono::milliseconds length) {
    const MonitorListener& listener = listenerOf(sink);
    Recording recording;
    if (!listener.isListening())
        return recording;
    // The monitor delivers in bursts, so count samples, not time. Only what
    // arrives from now on counts, less its first tenth of a second: that may
    // hold what the sink rendered before we asked.
    const qsizetype skipBytes = 4410 * 2;
    const qsizetype wantedBytes = static_cast<qsizetype>(length.count()) * 441 / 10 * 2;
    const qint64 from = (listener.heard() + 1) / 2 * 2 + skipBytes;
    QElapsedTimer timer;
    timer.start();
    while (listener.heard() < from + wantedBytes && timer.elapsed() < length.count() + 8000)
        QTest::qWait(20);
    const QByteArray bytes = listener.bytes(from, wantedBytes);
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

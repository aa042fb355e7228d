// What one step of the volume knob costs the window thread: the session's
// SetVolume() with the sound server connected. For comparison it also times a
// step followed by the wait until the server has taken the level: the two
// round trips (read the default sink, set its volume) that the window thread
// used to wait for at every step, now made by the engine's own thread.
//
// Usage: knob_step_bench [STEPS]   (built by the knob_step_bench target)
#include "RadioServers.h"
#include "radioengine/EngineSession.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Micros = std::chrono::duration<double, std::micro>;

void printFigures(const char* what, std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double share) {
        return micros[static_cast<std::size_t>(share * static_cast<double>(micros.size() - 1))];
    };
    std::printf("%s: median %.1f us, 99th percentile %.1f us, min %.1f us, max %.1f us "
                "over %zu steps\n",
                what, at(0.5), at(0.99), micros.front(), micros.back(), micros.size());
}

float levelOfStep(int step) {
    return static_cast<float>(step % 128) / 120.0f;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int steps = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    RadioServers servers(RadioServers::Wanted{.pulse = true});
    if (!servers.isUp()) {
        std::fprintf(stderr, "%s\n", qPrintable(servers.failure()));
        return 1;
    }
    radio::EngineSession session;
    session.StartAudioEngine();
    radio::AudioEngine& engine = session.audioEngine();
    if (!engine.waitForSoundServer()) {
        std::fprintf(stderr, "the engine did not reach the sound server\n");
        return 1;
    }

    std::vector<double> stepOnly;
    for (int step = 0; step < steps; ++step) {
        const auto started = std::chrono::steady_clock::now();
        session.SetVolume(levelOfStep(step));
        stepOnly.push_back(Micros(std::chrono::steady_clock::now() - started).count());
    }
    engine.waitForMasterVolume();

    std::vector<double> stepAndServer;
    for (int step = 0; step < steps; ++step) {
        const auto started = std::chrono::steady_clock::now();
        session.SetVolume(levelOfStep(step));
        if (!engine.waitForMasterVolume()) {
            std::fprintf(stderr, "the server did not take a level\n");
            return 1;
        }
        stepAndServer.push_back(Micros(std::chrono::steady_clock::now() - started).count());
    }
    session.StopAudioEngine();

    printFigures("knob step on the window thread", stepOnly);
    printFigures("knob step until the server has the level", stepAndServer);
    return 0;
}

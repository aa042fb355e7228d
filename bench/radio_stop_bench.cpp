// How long ending the engine takes while a station is still connecting or
// buffering: from StopAudioEngine() until the session, its connection's worker
// included, is gone. The station answers and then holds the line, so every
// run measures a connection that is cut short.
//
// Usage: radio_stop_bench [RUNS]   (built by the radio_stop_bench target)
#include "HeldStation.h"
#include "RadioServers.h"
#include "ReportLog.h"
#include "radioengine/EngineSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// One stop, in milliseconds, or nothing when the connection did not reach
// `reachedCode` or was not cut short.
std::optional<double> measureStop(const QByteArray& reply, int reachedCode) {
    HeldStation station(reply, 60s);
    radio::EngineSettings patient;
    patient.network.stallTimeout = 10min;
    auto session = std::make_unique<radio::EngineSession>(patient);
    session->StartAudioEngine();
    ReportLog log(session->reporter());
    session->StartStream(station.address());
    if (!waitUntil([&] { return station.hasReplied() && !log.withCode(reachedCode).isEmpty(); },
                   10s))
        return std::nullopt;
    const auto started = std::chrono::steady_clock::now();
    session->StopAudioEngine();
    session.reset();
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started;
    if (station.end() != HeldStation::End::ListenerHungUp)
        return std::nullopt;
    return took.count();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    RadioServers servers(RadioServers::Wanted{.pulse = true, .icecast = false, .fake = true});
    if (!servers.isUp()) {
        std::fprintf(stderr, "%s\n", qPrintable(servers.failure()));
        return 1;
    }
    QFile tone(servers.toneFile(440));
    if (!tone.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray header("HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\n");
    const struct {
        const char* name;
        QByteArray reply;
        int reachedCode;
    } states[] = {
        {"connecting", header, radio::StreamConnecting},
        {"buffering", header + "\r\n" + tone.read(20000), radio::StreamBuffering},
    };

    std::printf("stop while ..., %d runs: median (min-max), ms\n", runs);
    for (const auto& state : states) {
        std::vector<double> stops;
        for (int run = 0; run < runs; ++run) {
            const auto stop = measureStop(state.reply, state.reachedCode);
            if (!stop) {
                std::fprintf(stderr, "%s: the connection was not cut short\n", state.name);
                return 1;
            }
            stops.push_back(*stop);
        }
        std::sort(stops.begin(), stops.end());
        std::printf("%-10s %.1f (%.1f-%.1f)\n", state.name, stops[stops.size() / 2], stops.front(),
                    stops.back());
    }
    return 0;
}

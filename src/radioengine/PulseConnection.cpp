/*
 * Keeps one context to the sound server alive from a keeper thread and carries volume requests to
 * it. keepConnected loops under `mutex`, doing one step per pass: connect, recheck a context whose
 * state changed, or apply the newest volume wish, and otherwise sleep on `changed`. Callers only
 * set fields and notify. Loop work runs with `mutex` released, because the loop thread's state
 * callback takes `mutex` while holding the loop lock, so the loop lock always comes first. Every
 * wait on the loop is bounded by an Alarm at `waitLimit`, and counters tell waiters which attempt
 * or wish has finished.
 */
#include "radioengine/PulseConnection.h"

#include "radioengine/PulseLoop.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace radio {
namespace {

using Clock = std::chrono::steady_clock;
using pulseloop::Alarm;
using pulseloop::LoopLock;

// How long the keeper rests after a failed attempt: short enough that a
// sound server started after the program is found at once, and connecting
// to a local socket that refuses costs nothing.
constexpr std::chrono::milliseconds retryInterval{1000};

// Stored as raw bytes so the header can hold the found volume without the sound server's headers;
// volumeFromBytes reverses it.
std::string volumeBytes(const pa_cvolume& volume) {
    return std::string(reinterpret_cast<const char*>(&volume), sizeof volume);
}

pa_cvolume volumeFromBytes(const std::string& bytes) {
    pa_cvolume volume{};
    // A string shorter than the struct leaves the remaining bytes zero.
    std::memcpy(&volume, bytes.data(), std::min(bytes.size(), sizeof volume));
    return volume;
}

float levelOf(const pa_cvolume& volume) {
    // Channels at PA_VOLUME_NORM and at half of it give 1.0: the loudest channel counts.
    return static_cast<float>(pa_cvolume_max(&volume)) / static_cast<float>(PA_VOLUME_NORM);
}

} // namespace

struct PulseConnection::Sink {
    // Lets the info callback, which receives only this struct, wake the thread waiting on the
    // loop.
    pa_threaded_mainloop* loop = nullptr;
    bool found = false;
    std::string name;
    pa_cvolume volume{};
};

PulseConnection::PulseConnection(std::string applicationName_, std::chrono::milliseconds timeout)
    : applicationName(std::move(applicationName_)), waitLimit(timeout) {}

PulseConnection::~PulseConnection() {
    // close() joins the keeper, which still uses the loop, so it must come before the loop is
    // stopped and freed.
    close();
    if (mainloop) {
        pa_threaded_mainloop_stop(mainloop);
        pa_threaded_mainloop_free(mainloop);
    }
}

bool PulseConnection::start() {
    mainloop = pa_threaded_mainloop_new();
    // A loop created but not started stays in `mainloop` for the destructor to free, and no keeper
    // runs.
    if (!mainloop || pa_threaded_mainloop_start(mainloop) < 0)
        return false;
    keeper = std::thread([this] { keep(); });
    return true;
}

void PulseConnection::close() {
    // Only the first call wakes the waiters; every call joins, and a later one finds the keeper
    // already joined.
    if (!closing.exchange(true)) {
        // Taking each lock before waking its waiters: none of them is between
        // looking at `closing` and starting to wait.
        { const std::lock_guard lock(mutex); }
        changed.notify_all();
        if (mainloop) {
            const LoopLock lock(mainloop);
            pulseloop::signal(mainloop);
        }
    }
    if (keeper.joinable())
        keeper.join();
}

void PulseConnection::keep() {
    try {
        // An exception leaving the thread would end the program through std::terminate.
        keepConnected();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The sound server connection stopped: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "The sound server connection stopped\n");
    }
    // However the loop ended, the context is dropped and `connected` cleared, so
    // waitUntilConnected and waitForVolume stop waiting.
    dropContext();
    {
        const std::lock_guard lock(mutex);
        connected = false;
    }
    changed.notify_all();
}

void PulseConnection::keepConnected() {
    std::unique_lock lock(mutex);
    Clock::time_point nextAttempt = Clock::now();
    auto lose = [&] {
        // `mutex` is released because dropContext takes the loop lock, which is never taken while
        // `mutex` is held.
        lock.unlock();
        dropContext();
        lock.lock();
        connected = false;
        // A server that went away is often back at once (a restart).
        nextAttempt = Clock::now();
    };
    while (!closing) {
        if (!connected) {
            // attemptWanted, set by isConnected or waitUntilConnected, skips the rest of the retry
            // interval.
            if (!attemptWanted && Clock::now() < nextAttempt) {
                changed.wait_until(lock, nextAttempt);
                continue;
            }
            attemptWanted = false;
            attempting = true;
            ++attemptsStarted;
            lock.unlock();
            const bool made = connectOnce();
            lock.lock();
            attempting = false;
            ++attemptsFinished;
            connected = made;
            // A new server takes the last level asked for.
            appliedNumber = 0;
            if (!made)
                nextAttempt = Clock::now() + retryInterval;
        } else if (contextChanged) {
            contextChanged = false;
            lock.unlock();
            const bool ready = contextIsReady();
            lock.lock();
            if (!ready)
                lose();
        } else if (appliedNumber != wishNumber) {
            // Copied under `mutex` and applied without it; a wish made meanwhile raises wishNumber
            // past `number`, so the next pass applies that one as well.
            const Wish asked = wish;
            const std::uint64_t number = wishNumber;
            lock.unlock();
            const Outcome outcome = applyWish(asked);
            lock.lock();
            if (outcome == Outcome::Done)
                appliedNumber = number;
            else
                lose(); // a server that does not answer in time counts as gone
        } else {
            changed.wait(lock);
            continue;
        }
        // After each step, waiters wake to recheck connected, attemptsFinished and appliedNumber.
        changed.notify_all();
    }
}

bool PulseConnection::connectOnce() {
    const LoopLock lock(mainloop);
    if (closing)
        return false;
    context = pa_context_new(pa_threaded_mainloop_get_api(mainloop), applicationName.c_str());
    if (!context)
        return false;
    pa_context_set_state_callback(context, &PulseConnection::contextStateChanged, this);
    // Never start a sound server of our own: the desktop's is waited for.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropContextLocked();
        return false;
    }
    {
        // The state callback signals the loop on every change, so each state is looked at, and the
        // alarm ends the wait at waitLimit.
        const Alarm alarm(mainloop, context, Clock::now() + waitLimit);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                break;
            if (!PA_CONTEXT_IS_GOOD(state) || alarm.rang() || closing) {
                dropContextLocked();
                return false;
            }
            pa_threaded_mainloop_wait(mainloop);
        }
    }
    // A new number lets a stream refused on an earlier connection try again on this one.
    ++connections;
    Sink sink;
    if (readDefaultSink(sink) == Outcome::Lost) {
        dropContextLocked();
        return false;
    }
    if (sink.found) {
        const std::lock_guard guard(mutex);
        // Only the first sink found is kept, so restoreVolume puts back the level from before any
        // change.
        if (!foundSinkVolume) {
            foundSinkName = sink.name;
            foundSinkVolume = volumeBytes(sink.volume);
        }
    }
    // Streams waiting for a server may go on.
    pulseloop::signal(mainloop);
    return true;
}

bool PulseConnection::contextIsReady() {
    const LoopLock lock(mainloop);
    return readyContext() != nullptr;
}

void PulseConnection::dropContext() {
    if (!mainloop)
        return;
    const LoopLock lock(mainloop);
    dropContextLocked();
}

void PulseConnection::dropContextLocked() {
    if (!context)
        return;
    pa_context_set_state_callback(context, nullptr, nullptr);
    // Its streams fail with it; their threads wait for the next connection.
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
    // Wakes streams and other waiters on the loop so they see the context is gone.
    pulseloop::signal(mainloop);
}

void PulseConnection::contextStateChanged(pa_context*, void* self) {
    // Runs on the loop thread with the loop locked, which is why the loop lock is taken before
    // `mutex` everywhere.
    auto* connection = static_cast<PulseConnection*>(self);
    pulseloop::signal(connection->mainloop);
    {
        const std::lock_guard lock(connection->mutex);
        connection->contextChanged = true;
    }
    connection->changed.notify_all();
}

pa_context* PulseConnection::readyContext() const {
    return context && pa_context_get_state(context) == PA_CONTEXT_READY ? context : nullptr;
}

PulseConnection::Outcome PulseConnection::waitFor(pa_operation* operation) {
    // A null operation means the request could not be sent, and counts as Lost.
    if (!operation)
        return Outcome::Lost;
    Outcome outcome = Outcome::Lost;
    {
        const Alarm alarm(mainloop, context, Clock::now() + waitLimit);
        for (;;) {
            const pa_operation_state_t state = pa_operation_get_state(operation);
            if (state == PA_OPERATION_DONE) {
                outcome = Outcome::Done;
                break;
            }
            // A context that fails cancels its operations.
            if (state == PA_OPERATION_CANCELLED || alarm.rang() || closing)
                break;
            pa_threaded_mainloop_wait(mainloop);
        }
    }
    // Cancelled, its callback never runs with data that is gone by then.
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return outcome;
}

PulseConnection::Outcome PulseConnection::readDefaultSink(Sink& sink) {
    if (!readyContext())
        return Outcome::Lost;
    sink.loop = mainloop;
    pa_operation* operation = pa_context_get_sink_info_by_name(
        context, "@DEFAULT_SINK@",
        [](pa_context*, const pa_sink_info* info, int eol, void* data) {
            auto& found = *static_cast<Sink*>(data);
            // The callback runs once per sink and once more at the end of the list; each run
            // signals the loop, and an error leaves `found` false.
            if (eol == 0 && info) {
                found.found = true;
                found.name = info->name;
                found.volume = info->volume;
            }
            pulseloop::signal(found.loop);
        },
        &sink);
    return waitFor(operation);
}

PulseConnection::Outcome PulseConnection::applyWish(const Wish& asked) {
    const LoopLock lock(mainloop);
    if (!readyContext())
        return Outcome::Lost;
    std::string sinkName;
    pa_cvolume volume{};
    if (asked.restore) {
        const std::lock_guard guard(mutex);
        if (!foundSinkVolume)
            return Outcome::Done; // nothing was found to put back
        sinkName = foundSinkName;
        volume = volumeFromBytes(*foundSinkVolume);
    } else {
        Sink sink;
        if (readDefaultSink(sink) == Outcome::Lost)
            return Outcome::Lost;
        if (!sink.found)
            return Outcome::Done; // no sink: no level to set
        sinkName = sink.name;
        volume = sink.volume;
        const auto target =
            static_cast<pa_volume_t>(asked.level * static_cast<float>(PA_VOLUME_NORM) + 0.5f);
        if (pa_cvolume_max(&volume) == PA_VOLUME_MUTED)
            pa_cvolume_set(&volume, volume.channels, target); // no balance left to keep
        else
            pa_cvolume_scale(&volume, target);
    }
    return waitFor(pa_context_set_sink_volume_by_name(
        context, sinkName.c_str(), &volume,
        [](pa_context*, int, void* loop) {
            pulseloop::signal(static_cast<pa_threaded_mainloop*>(loop));
        },
        mainloop));
}

bool PulseConnection::isConnected() {
    const std::lock_guard lock(mutex);
    // Asking also wakes the keeper to try now rather than at the end of the retry interval.
    if (!connected && !closing) {
        attemptWanted = true;
        changed.notify_all();
    }
    return connected;
}

bool PulseConnection::waitUntilConnected() {
    std::unique_lock lock(mutex);
    if (connected || closing)
        return connected;
    const auto deadline = Clock::now() + waitLimit;
    // A silent server holds the attempt under way until its deadline: its
    // outcome decides, not that of one more attempt after it.
    const std::uint64_t deciding = attempting ? attemptsStarted : attemptsStarted + 1;
    attemptWanted = true;
    changed.notify_all();
    changed.wait_until(lock, deadline,
                       [&] { return connected || closing || attemptsFinished >= deciding; });
    return connected;
}

void PulseConnection::setVolume(float level) {
    {
        const std::lock_guard lock(mutex);
        // Out-of-range levels are held in range: 1.3 becomes 1 and -0.2 becomes 0.
        wish = Wish{.restore = false, .level = std::clamp(level, 0.0f, 1.0f)};
        ++wishNumber;
    }
    changed.notify_all();
}

void PulseConnection::restoreVolume() {
    {
        const std::lock_guard lock(mutex);
        wish = Wish{.restore = true};
        ++wishNumber;
    }
    changed.notify_all();
}

bool PulseConnection::waitForVolume() {
    std::unique_lock lock(mutex);
    // Only the wish current at the call is waited for; later wishes do not lengthen the wait.
    const std::uint64_t number = wishNumber;
    changed.wait_until(lock, Clock::now() + waitLimit,
                       [&] { return !connected || closing || appliedNumber >= number; });
    return connected && appliedNumber >= number;
}

std::optional<float> PulseConnection::foundVolume() const {
    const std::lock_guard lock(mutex);
    if (!foundSinkVolume)
        return std::nullopt;
    return levelOf(volumeFromBytes(*foundSinkVolume));
}

std::optional<float> PulseConnection::sinkVolume() {
    // Before start() there is no loop to ask.
    if (!mainloop)
        return std::nullopt;
    const LoopLock lock(mainloop);
    Sink sink;
    if (readDefaultSink(sink) == Outcome::Lost || !sink.found)
        return std::nullopt;
    return levelOf(sink.volume);
}

} // namespace radio

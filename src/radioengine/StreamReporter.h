#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

namespace radio {

// The report codes a connection sends to the window.
enum StreamInfoCode : int {
    StreamConnecting = 0,   // number 0
    StreamFailed = 1,       // number: the worker's engine error code
    StreamBuffering = 2,    // number: the download buffer's fill in percent
    StreamStationName = 3,  // text: what follows "icy-name:"
    StreamBitrate = 4,      // text: "bitrate: " and what follows "icy-br:"
    StreamTitle = 7,        // text: the current title
    StreamServerStatus = 8, // text: a reply's status line
};

// Carries the radio's reports from the connection worker and the engine's
// threads to the window thread, one at a time: report() returns only once the
// window has handled the report, so no lock is shared with the window and the
// buffering loop goes at the window's pace. Lives in the window thread; the
// window connects to streamInfo() and shows its boxes from there.
class StreamReporter : public QObject {
    Q_OBJECT
public:
    explicit StreamReporter(QObject* parent = nullptr);

    // Asked on the window thread just before a report is handed over: a
    // report that has lost its point meanwhile (its connection was called
    // off) is dropped.
    using StillWanted = std::function<bool()>;
    // From any thread. Nothing happens once closed.
    void report(int code, qint64 number, const QString& text = {}, StillWanted stillWanted = {});
    // For shutdown: drops reports not yet handled and every later one, and
    // releases the threads waiting in report(), so that they can be joined.
    void close();
    bool isClosed() const;

Q_SIGNALS:
    void streamInfo(int code, qint64 number, const QString& text);

private Q_SLOTS:
    void deliverNext();

private:
    struct Pending {
        std::uint64_t serial = 0;
        int code = 0;
        qint64 number = 0;
        QString text;
        StillWanted stillWanted;
    };

    mutable std::mutex mutex;
    std::condition_variable handled;
    std::uint64_t lastSent = 0;
    std::deque<Pending> pending;      // sent, not yet taken by the window thread
    std::set<std::uint64_t> finished; // handled, their senders not yet released
    bool closed = false;
};

} // namespace radio

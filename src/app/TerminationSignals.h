#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// SIGTERM (a shutdown, `kill`), SIGHUP (the terminal or the session went away)
// and SIGINT (Ctrl+C) reach the program as a Qt signal on the window's
// thread, so it can end through its normal close. The C signal handler only
// writes the signal's number into a socket pair; everything else happens
// when the event loop reads it. One object at a time; from its construction
// on, the signals no longer end the process by themselves.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts back the handlers that were in place before.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    static constexpr std::array<int, 3> caught{SIGTERM, SIGHUP, SIGINT};

Q_SIGNALS:
    // Once for every signal that arrived.
    void received(int signalNumber);

private:
    void readPending();

    std::array<int, 2> sockets{-1, -1};
    QSocketNotifier* notifier = nullptr;
    std::array<struct sigaction, caught.size()> previous{};
};

#pragma once

#include <QString>

// A loopback port that takes every connection and never says a word: it
// listens but never accepts, so the system completes the connections and the
// requests wait for a reply that never comes. Only a listener's own time
// limit, or cutting it short, ends such a connection.
class SilentStation {
public:
    SilentStation();
    ~SilentStation();
    SilentStation(const SilentStation&) = delete;
    SilentStation& operator=(const SilentStation&) = delete;

    bool isListening() const { return port != 0; }
    // A different address for each `n`, so that a playlist can list many.
    QString address(int n) const;

private:
    int socket = -1;
    int port = 0;
};

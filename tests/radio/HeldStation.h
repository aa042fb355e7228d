#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

// A station on a loopback port of its own that answers one listener with a
// given reply and then holds the connection open, sending nothing more, until
// the listener hangs up or `holdFor` has passed. Meanwhile the listener's
// connection cannot end by itself (give it a stall timeout longer than the
// hold): only cutting it short ends it.
class HeldStation {
public:
    enum class End {
        ListenerHungUp,
        LetGo,      // held for the whole time, then closed by the station
        NoListener, // nobody came before the station was destroyed
    };

    HeldStation(QByteArray reply, std::chrono::seconds holdFor);
    // Lets go of a connection still held and waits for the station's thread.
    ~HeldStation();
    HeldStation(const HeldStation&) = delete;
    HeldStation& operator=(const HeldStation&) = delete;

    bool isListening() const { return port != 0; }
    QString address() const;
    // Whether the reply has gone out: the listener is waiting for more.
    bool hasReplied() const { return replied; }
    // Waits until the connection has ended and says how.
    End end();

private:
    // Closes its descriptor when it goes.
    class Descriptor {
    public:
        Descriptor() = default;
        explicit Descriptor(int fd_) : fd(fd_) {}
        ~Descriptor();
        Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
        Descriptor& operator=(Descriptor&& other) noexcept {
            std::swap(fd, other.fd);
            return *this;
        }
        int get() const { return fd; }

    private:
        int fd = -1;
    };

    End serve(const Descriptor& listening);

    const QByteArray reply;
    const std::chrono::seconds holdFor;
    int port = 0;
    // The destructor writes here to stop the station's thread at once.
    Descriptor stopRead;
    Descriptor stopWrite;
    std::atomic<bool> replied{false};
    std::future<End> ended;
};

// How QCOMPARE shows an End.
char* toString(HeldStation::End end);

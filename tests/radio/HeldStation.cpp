#include "HeldStation.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes its descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd_ = -1) : fd(fd_) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

enum class Ready { Socket, Stop, Timeout };

// Waits for `socket` to have something to read, or the stop pipe to be written.
Ready waitFor(int socket, int stop, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Ready::Timeout;
        pollfd watched[2] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || watched[1].revents != 0)
            return Ready::Stop;
        if (watched[0].revents != 0)
            return Ready::Socket;
    }
}

} // namespace

HeldStation::HeldStation(QByteArray reply_, std::chrono::seconds holdFor_)
    : reply(std::move(reply_)), holdFor(holdFor_) {
    int stopPipe[2];
    if (::pipe(stopPipe) != 0)
        return;
    stopRead = stopPipe[0];
    stopWrite = stopPipe[1];
    const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listening < 0 ||
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, 1) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listening >= 0)
            ::close(listening);
        return;
    }
    port = ntohs(address.sin_port);
    ended = std::async(std::launch::async, [this, listening] { return serve(listening); });
}

HeldStation::~HeldStation() {
    if (stopWrite >= 0) {
        const char stop = 's';
        [[maybe_unused]] const auto written = ::write(stopWrite, &stop, 1);
    }
    if (ended.valid())
        ended.wait();
    if (stopRead >= 0)
        ::close(stopRead);
    if (stopWrite >= 0)
        ::close(stopWrite);
}

QString HeldStation::address() const {
    return QStringLiteral("http://127.0.0.1:%1/held.mp3").arg(port);
}

HeldStation::End HeldStation::end() {
    return ended.valid() ? ended.get() : End::NoListener;
}

HeldStation::End HeldStation::serve(int listeningFd) {
    const Descriptor listening(listeningFd);
    const auto forever = std::chrono::steady_clock::time_point::max();
    if (waitFor(listening.get(), stopRead, forever) != Ready::Socket)
        return End::NoListener;
    const Descriptor listener(::accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (listener.get() < 0)
        return End::NoListener;

    // The request's header, then the reply.
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        if (waitFor(listener.get(), stopRead, forever) != Ready::Socket)
            return End::LetGo;
        char chunk[4096];
        const auto got = ::recv(listener.get(), chunk, sizeof chunk, 0);
        if (got <= 0)
            return End::ListenerHungUp;
        request.append(chunk, got);
    }
    for (qsizetype sent = 0; sent < reply.size();) {
        const auto put = ::send(listener.get(), reply.constData() + sent,
                                static_cast<size_t>(reply.size() - sent), MSG_NOSIGNAL);
        if (put <= 0)
            return End::ListenerHungUp;
        sent += put;
    }
    replied = true;

    const auto deadline = std::chrono::steady_clock::now() + holdFor;
    for (;;) {
        switch (waitFor(listener.get(), stopRead, deadline)) {
        case Ready::Timeout:
        case Ready::Stop:
            return End::LetGo;
        case Ready::Socket: {
            char chunk[4096];
            if (::recv(listener.get(), chunk, sizeof chunk, 0) <= 0)
                return End::ListenerHungUp;
            break; // anything the listener sends is ignored
        }
        }
    }
}

char* toString(HeldStation::End end) {
    switch (end) {
    case HeldStation::End::ListenerHungUp:
        return qstrdup("the listener hung up");
    case HeldStation::End::LetGo:
        return qstrdup("the station held the line until it let go");
    case HeldStation::End::NoListener:
        return qstrdup("no listener came");
    }
    return qstrdup("?");
}

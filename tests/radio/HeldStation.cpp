/*
 * Runs the held station. The constructor binds a loopback socket on a port the system picks and
 * hands it to serve on a thread started by std::async, whose future says how the one connection
 * ended. serve accepts one listener, reads up to the end of the request header, sends the whole
 * reply and sets replied. It then keeps the line open until the hold runs out, the listener
 * closes, or the destructor writes to the stop pipe, which every wait watches.
 */
#include "HeldStation.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

enum class Ready { Socket, Stop, Timeout };

// Waits for `socket` to have something to read, or the stop pipe to be written.
Ready waitFor(int socket, int stop, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Rounding up means 0.4 ms left becomes a 1 ms poll rather than an early Timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Ready::Timeout;
        pollfd watched[2] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(left.count()));
        // A signal interrupting poll is no reason to stop; the time left is worked out again.
        if (ready < 0 && errno == EINTR)
            continue;
        // A failing poll is handled as a stop, so serve returns instead of looping on the error.
        if (ready < 0 || watched[1].revents != 0)
            return Ready::Stop;
        if (watched[0].revents != 0)
            return Ready::Socket;
    }
}

} // namespace

// -1 marks a Descriptor with nothing to close: one built by default, emptied by move construction,
// or holding a failed call's result.
HeldStation::Descriptor::~Descriptor() {
    if (fd >= 0)
        ::close(fd);
}

HeldStation::HeldStation(QByteArray reply_, std::chrono::seconds holdFor_)
    : reply(std::move(reply_)), holdFor(holdFor_) {
    int stopPipe[2];
    // If the pipe cannot be made, port stays 0 and ended stays invalid, so isListening() is false
    // and end() reports NoListener.
    if (::pipe2(stopPipe, O_CLOEXEC) != 0)
        return;
    stopRead = Descriptor(stopPipe[0]);
    stopWrite = Descriptor(stopPipe[1]);
    Descriptor listening(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the address lets bind choose a free port, and getsockname reads back which one. On
    // any failure the local Descriptor closes the socket as the constructor returns.
    if (listening.get() < 0 ||
        ::bind(listening.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening.get(), 1) != 0 ||
        ::getsockname(listening.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port = ntohs(address.sin_port);
    // The lambda owns the listening socket; it also uses this, which the destructor keeps alive by
    // waiting on the future.
    ended = std::async(std::launch::async,
                       [this, socket = std::move(listening)] { return serve(socket); });
}

HeldStation::~HeldStation() {
    // The byte's value does not matter. The pipe is never drained, so this wait and every later
    // one in serve sees Stop.
    if (stopWrite.get() >= 0) {
        const char stop = 's';
        [[maybe_unused]] const auto written = ::write(stopWrite.get(), &stop, 1);
    }
    if (ended.valid())
        ended.wait();
}

QString HeldStation::address() const {
    return QStringLiteral("http://127.0.0.1:%1/held.mp3").arg(port);
}

HeldStation::End HeldStation::end() {
    // get() invalidates the future, so any call after the first returns NoListener.
    return ended.valid() ? ended.get() : End::NoListener;
}

HeldStation::End HeldStation::serve(const Descriptor& listening) {
    // Before the reply there is no time limit; only a connection or the stop pipe ends this wait.
    const auto forever = std::chrono::steady_clock::time_point::max();
    if (waitFor(listening.get(), stopRead.get(), forever) != Ready::Socket)
        return End::NoListener;
    const Descriptor listener(::accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (listener.get() < 0)
        return End::NoListener;

    // The request's header, then the reply.
    QByteArray request;
    // Reading stops at the blank line ending the header; the request is never parsed, and any body
    // is left unread.
    while (!request.contains("\r\n\r\n")) {
        if (waitFor(listener.get(), stopRead.get(), forever) != Ready::Socket)
            return End::LetGo;
        char chunk[4096];
        const auto got = ::recv(listener.get(), chunk, sizeof chunk, 0);
        if (got <= 0)
            return End::ListenerHungUp;
        request.append(chunk, got);
    }
    // send may write only part of what it is given, so the loop runs until every byte is out;
    // MSG_NOSIGNAL makes a closed peer an error return rather than SIGPIPE.
    for (qsizetype sent = 0; sent < reply.size();) {
        const auto put = ::send(listener.get(), reply.constData() + sent,
                                static_cast<size_t>(reply.size() - sent), MSG_NOSIGNAL);
        if (put <= 0)
            return End::ListenerHungUp;
        sent += put;
    }
    replied = true;

    // The hold counts from the end of the reply, not from the connection.
    const auto deadline = std::chrono::steady_clock::now() + holdFor;
    for (;;) {
        switch (waitFor(listener.get(), stopRead.get(), deadline)) {
        case Ready::Timeout:
        case Ready::Stop:
            return End::LetGo;
        case Ready::Socket: {
            char chunk[4096];
            // Zero means the listener closed its end; an error counts as hanging up too.
            if (::recv(listener.get(), chunk, sizeof chunk, 0) <= 0)
                return End::ListenerHungUp;
            break; // anything the listener sends is ignored
        }
        }
    }
}

// Returns a qstrdup copy because QTest frees the string that a toString overload hands back.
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

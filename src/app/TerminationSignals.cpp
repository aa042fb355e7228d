#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end for the handler; -1 while no object catches the signals.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void forwardSignal(int number) {
    const int savedErrno = errno;
    const int descriptor = writeEnd;
    if (descriptor >= 0) {
        const auto byte = static_cast<unsigned char>(number);
        // Non-blocking: should the loop have stopped reading, a flood of
        // signals is dropped rather than blocking the handler.
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets.data()) != 0)
        throw std::runtime_error("no socket pair for the termination signals");
    notifier = new QSocketNotifier(sockets[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    writeEnd = sockets[1];

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls elsewhere in the program go on.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < caught.size(); ++i)
        ::sigaction(caught[i], &action, &previous[i]);
}

TerminationSignals::~TerminationSignals() {
    for (size_t i = 0; i < caught.size(); ++i)
        ::sigaction(caught[i], &previous[i], nullptr);
    writeEnd = -1;
    ::close(sockets[0]);
    ::close(sockets[1]);
}

void TerminationSignals::readPending() {
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(sockets[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT received(numbers[i]);
    }
}

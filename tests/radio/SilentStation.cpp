/*
 * Opens a loopback TCP listener on a port the system picks, which is never accepted on, and builds
 * stream URLs on that port; the destructor closes the socket.
 */
#include "SilentStation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

SilentStation::SilentStation() : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero from the value-initialised address, so bind takes any free port and
    // getsockname reads back which one.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Room for every connection a test makes: none is ever taken off the queue.
    if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(socket, 64) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
}

SilentStation::~SilentStation() {
    if (socket >= 0)
        ::close(socket);
}

QString SilentStation::address(int n) const {
    // Port is zero when setup failed, so the URL then names port 0.
    return QStringLiteral("http://127.0.0.1:%1/silent%2.mp3").arg(port).arg(n);
}

/*
 * Opens the listening socket in the constructor. It resolves the address and port numerically,
 * tries each result until one both binds and listens, and then records the port actually bound,
 * which matters when port 0 asks for any free one. The object owns the descriptor and closes it
 * when destroyed, unless Release has handed it on.
 */
#include "server/listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace grostan::server {

Listener::Listener(const std::string& bind, int port) {
    const std::string where = "cannot listen on " + bind + " port " + std::to_string(port) + ": ";
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is always digits, so no service lookup is needed. AI_PASSIVE yields addresses
    // suited for binding.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(bind.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) throw std::runtime_error(where + gai_strerror(rc));
    // Holds the last failure, which is reported when no address works.
    std::string reason = "no address";
    for (const addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        // Close-on-exec keeps the socket out of any program this process starts.
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            reason = std::strerror(errno);
            continue;
        }
        // Not SO_REUSEPORT: a second server on a port in use must fail, not
        // silently take half of the connections.
        const int yes = 1;
        // Lets a restarted server bind while old connections on the port linger in TIME_WAIT. Its
        // result is not checked.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            fd_ = fd;
        } else {
            reason = std::strerror(errno);
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (fd_ < 0) throw std::runtime_error(where + reason);
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // Reads back the port the kernel chose, which is needed when 0 was asked for.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

Listener::~Listener() {
    if (fd_ >= 0) close(fd_);
}

int Listener::Release() {
    const int fd = fd_;
    // From here on the destructor closes nothing; the caller owns the descriptor.
    fd_ = -1;
    return fd;
}

}  // namespace grostan::server

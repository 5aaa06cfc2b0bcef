#pragma once
// The listening socket, made before anything else so that a port in use is
// reported at once and no database is created for a server that cannot run.

#include <string>

namespace grostan::server {

class Listener {
public:
    // Throws std::runtime_error "cannot listen on ADDR port N: <reason>".
    Listener(const std::string& bind, int port);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int Fd() const { return fd_; }
    int Port() const { return port_; }
    // Gives the socket to whoever closes it from now on.
    int Release();

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace grostan::server

#pragma once
// The HTTP side: cpp-httplib with a bounded worker pool, capped request
// sizes, a log line per request and a stop that lets requests in flight end.

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "server/score_service.h"

namespace grostan::server {

struct HttpSettings {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0: any free port
    int workers = 8;
    // Connections accepted but waiting for a worker; past this the listener
    // stops accepting and the kernel's queue holds the rest.
    int queued = 64;
    size_t maxTarget = 1024;  // path and query; a full submission is far shorter
};

class HttpFront {
public:
    HttpFront(ScoreService& service, HttpSettings settings, std::FILE* log);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds the listening socket; returns the port. Throws std::runtime_error.
    int Bind();
    // Serves until Stop; returns after the requests in flight are answered.
    void Run();
    // Safe from any thread, also before Run.
    void Stop();

private:
    void Log(const std::string& line);

    ScoreService& service_;
    const HttpSettings settings_;
    std::FILE* log_;
    class Server;
    std::unique_ptr<Server> http_;
    enum class State { Ready, Running, Finished };
    std::atomic<State> state_{State::Ready};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace grostan::server

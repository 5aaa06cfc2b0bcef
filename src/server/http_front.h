#pragma once
// The HTTP side: libmicrohttpd watching every socket with epoll from one
// thread, a pool of workers for whatever may wait (the store), a deadline on
// every request, connection budgets per address and in total, a log line
// per request, and a stop that answers or refuses every request it has read.
// Routes are exact paths, and optionally one handler for every other path
// (a folder of files).

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/connection_table.h"
#include "server/http_headers.h"
#include "server/reply.h"

namespace grostan::server {

struct HttpSettings {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0: any free port
    int workers = 8;
    size_t maxTarget = 1024;     // path and query; a full submission is far shorter
    size_t maxHeaders = 64;      // header lines of one request
    size_t maxHeadBytes = 8192;  // request line and headers together, about (the library rounds up)
    size_t maxBody = 1024;       // none of the requests has a body
    int idleSeconds = 5;         // silence that closes a connection
    ConnectionLimits connections;
    std::vector<std::string> trustedProxies;
};

struct HttpRequest {
    std::string method;  // GET or HEAD
    std::string path;
    QueryParams query;
    std::string client;  // the player's address, as the rate limit and the log know it
    FileHeaders fileHeaders;
};

using HttpHandler = std::function<Reply(const HttpRequest&)>;

class HttpFront {
public:
    // Throws std::invalid_argument for a trusted proxy that is no address.
    HttpFront(HttpSettings settings, std::FILE* log);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds the listening socket; returns the port. Throws std::runtime_error
    // "cannot listen on ADDR port N: <reason>".
    int Bind();
    // GET and HEAD of `path` go to `handler`, on a worker thread. Before Run.
    void Route(const std::string& path, HttpHandler handler);
    // GET and HEAD of every other path go to `handler` (a folder of files). Before Run.
    void RouteOthers(HttpHandler handler);
    // Serves until Stop; returns once every request read is answered.
    void Run();
    // Safe from any thread, also before Run.
    void Stop();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace grostan::server

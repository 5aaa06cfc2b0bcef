#pragma once
// The HTTP side: libmicrohttpd watching every socket with epoll from one
// thread, which also answers whatever needs no waiting (files, the cached
// table, refusals); a pool of workers for what may wait (the database),
// each request there answered 503 when its time is up, whatever the
// database does; connection budgets per address and in total; a log line
// per request; and a stop that answers or refuses every request it has
// read, within its deadline.
// Routes are exact paths, and optionally one route for every other path
// (a folder of files).

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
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
    int idleSeconds = 5;         // no progress either way for this long closes a connection
    int workSeconds = 5;         // a request a worker has not answered in this time gets 503
    int stopSeconds = 20;        // a stop cuts what is still going on after this
    int descriptorsPerConnection = 1;  // 2 when answers may be files: the socket and the file
    ConnectionLimits connections;
    std::vector<std::string> trustedProxies;
};

struct HttpRequest {
    std::string method;  // GET or HEAD
    std::string path;
    QueryParams query;
    std::string client;  // the player's address, as the rate limit and the log know it
    FileHeaders fileHeaders;
    std::string acceptLanguage;  // the table page's language
};

using HttpHandler = std::function<Reply(const HttpRequest&)>;
// Runs on the thread that watches every socket, so it never waits on
// anything but the local disk: an answer, or nothing to hand the request
// to a worker.
using QuickHandler = std::function<std::optional<Reply>(const HttpRequest&)>;

struct Handlers {
    QuickHandler now;  // may be empty: everything goes to `work`
    HttpHandler work;  // may be empty when `now` always answers
};

// How a stop ended: answers cut at its deadline, requests given up while a
// worker still waited for the database, and workers still waiting now (the
// process must end without destroying what they use).
struct StopReport {
    size_t cut = 0;
    size_t abandoned = 0;
    size_t stuckWorkers = 0;
    bool Clean() const { return cut == 0 && abandoned == 0 && stuckWorkers == 0; }
};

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
    // GET and HEAD of `path`. Before Run.
    void Route(const std::string& path, Handlers handlers);
    // GET and HEAD of every other path (a folder of files). Before Run.
    void RouteOthers(Handlers handlers);
    // Serves until Stop; returns once every request read is answered, or
    // at the stop's deadline. Throws std::runtime_error when the service
    // cannot start.
    StopReport Run();
    // Safe from any thread, also before Run.
    void Stop();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace grostan::server

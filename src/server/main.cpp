// grostan-server: the online score table for the game. Everything it does
// lives in the server library; this file reads the command line, handles
// the stop signals and reports failures.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include "server/http_front.h"
#include "server/options.h"
#include "server/static_files.h"
#include "server/score_service.h"
#include "server/score_store.h"

using namespace grostan::server;

namespace {

// Blocked in every thread so that only the waiting thread sees them.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Never shows the key or a database password.
std::string StoreName(const ServerOptions& options) {
    return IsPostgresUrl(options.db) ? "PostgreSQL" : "SQLite file " + options.db;
}

HttpSettings FrontSettings(const ServerOptions& options) {
    HttpSettings settings;
    settings.bind = options.bind;
    settings.port = options.port;
    settings.workers = options.workers;
    settings.idleSeconds = options.idleTimeout;
    settings.connections.total = static_cast<size_t>(options.maxConnections);
    settings.connections.perAddress = static_cast<size_t>(options.maxPerAddress);
    settings.connections.requestMs = int64_t{options.requestTimeout} * 1000;
    settings.trustedProxies = options.trustedProxies;
    return settings;
}

int Serve(const ServerOptions& options) {
    const sigset_t stops = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // The port first: a server that cannot listen creates no database.
    HttpFront front(FrontSettings(options), stderr);
    const int port = front.Bind();
    const std::unique_ptr<ScoreStore> store = OpenScoreStore(options.db, static_cast<size_t>(options.workers));
    ScoreService service(*store, {{options.key, options.maxScore}, options.rate});
    front.Route("/cgi/version.pl", [&service](const HttpRequest& request) {
        return service.Handle(request.query, request.client);
    });
    std::unique_ptr<StaticFiles> files;
    if (!options.web.empty()) {
        files = std::make_unique<StaticFiles>(options.web);
        front.RouteOthers([&files](const HttpRequest& request) {
            return files->Serve({request.path, request.method == "HEAD", request.fileHeaders});
        });
    }
    std::fprintf(stderr, "grostan-server: %s, listening on http://%s:%d/\n", StoreName(options).c_str(),
                 options.bind.find(':') == std::string::npos ? options.bind.c_str()
                                                             : ("[" + options.bind + "]").c_str(),
                 port);

    std::atomic<bool> signalled{false};
    std::thread stopper([&front, &signalled, stops] {
        int signal = 0;
        sigwait(&stops, &signal);
        signalled = true;
        std::fprintf(stderr, "grostan-server: stopping: answering the requests read, refusing the rest\n");
        front.Stop();
    });
    front.Run();
    // Run only ends by a stop; should it end by itself, wake the waiting thread.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::fprintf(stderr, "grostan-server: stopped\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const ServerOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        }
        return Serve(options);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "grostan-server: %s\n%s", e.what(), UsageText().c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grostan-server: %s\n", e.what());
        return 1;
    }
}

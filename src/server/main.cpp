// grostan-server: the online score table for the game. Everything it does
// lives in the server library; this file reads the command line, handles
// the stop signals and reports failures.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "server/http_front.h"
#include "server/options.h"
#include "server/score_service.h"
#include "server/score_store.h"
#include "server/static_files.h"

using namespace grostan::server;

namespace {

// Exit status of a stop that had to cut answers or give up database work.
constexpr int kStoppedAtDeadline = 3;

// SIGTERM and SIGINT, watched from the start by a thread of their own (they
// are blocked in every other thread). Before the server serves, a signal
// ends the process at once: nothing has been read that is owed an answer,
// and the database may be one that never answers our connection.
class StopSignals {
public:
    StopSignals() : set_(Set()) {
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
        thread_ = std::thread([this] { Wait(); });
    }
    // Wakes the waiting thread if no signal came, so it can be joined.
    ~StopSignals() {
        if (!signalled_.exchange(true)) pthread_kill(thread_.native_handle(), SIGTERM);
        thread_.join();
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on a signal stops `front`; nothing while `front` is gone.
    void Serving(HttpFront* front) {
        std::lock_guard lock(mutex_);
        front_ = front;
    }

private:
    static sigset_t Set() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        return set;
    }

    void Wait() {
        int signal = 0;
        sigwait(&set_, &signal);
        std::lock_guard lock(mutex_);
        if (signalled_.exchange(true)) return;
        if (!front_) {
            std::fprintf(stderr, "grostan-server: stopped before serving (%s)\n",
                         signal == SIGINT ? "SIGINT" : "SIGTERM");
            std::fflush(stderr);
            std::_Exit(0);
        }
        std::fprintf(stderr, "grostan-server: stopping: answering the requests read, refusing the rest\n");
        front_->Stop();
    }

    const sigset_t set_;
    std::mutex mutex_;
    HttpFront* front_ = nullptr;
    std::atomic<bool> signalled_{false};
    std::thread thread_;
};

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
    settings.workSeconds = options.dbTimeout;
    settings.stopSeconds = options.stopTimeout;
    settings.descriptorsPerConnection = options.web.empty() ? 1 : 2;
    settings.connections.total = static_cast<size_t>(options.maxConnections);
    settings.connections.perAddress = static_cast<size_t>(options.maxPerAddress);
    settings.connections.requestMs = int64_t{options.requestTimeout} * 1000;
    settings.connections.idleMs = int64_t{options.idleTimeout} * 1000;
    settings.connections.minBytesPerSecond = static_cast<uint64_t>(options.minRate) * 1024;
    settings.trustedProxies = options.trustedProxies;
    return settings;
}

int Serve(const ServerOptions& options) {
    StopSignals signals;
    signal(SIGPIPE, SIG_IGN);

    // Everything that can be wrong on our side first: a server that cannot
    // run creates no database.
    std::unique_ptr<StaticFiles> files;
    if (!options.web.empty()) files = std::make_unique<StaticFiles>(options.web);
    HttpFront front(FrontSettings(options), stderr);
    const int port = front.Bind();
    std::fprintf(stderr, "grostan-server: opening the %s (waiting %d s at most)\n", StoreName(options).c_str(),
                 options.dbTimeout);
    const std::unique_ptr<ScoreStore> store =
        OpenScoreStore(options.db, static_cast<size_t>(options.workers), options.dbTimeout);
    // Beside the game, the table links back to its page (the folder's index.html).
    ScoreService service(*store, {{options.key, options.maxScore}, options.rate, files ? "/" : ""});
    front.Route("/cgi/version.pl", {[&service](const HttpRequest& request) {
                                        return service.Ready(request.query, request.acceptLanguage);
                                    },
                                    [&service](const HttpRequest& request) {
                                        return service.Handle(request.query, request.client, request.acceptLanguage);
                                    }});
    if (files) {
        // A file is answered from the thread that watches the sockets: it
        // waits for the local disk at most, never for the database.
        front.RouteOthers({[&files](const HttpRequest& request) -> std::optional<Reply> {
                               return files->Serve({request.path, request.method == "HEAD", request.fileHeaders});
                           },
                           {}});
    }
    std::fprintf(stderr, "grostan-server: %s, listening on http://%s:%d/\n", StoreName(options).c_str(),
                 options.bind.find(':') == std::string::npos ? options.bind.c_str()
                                                             : ("[" + options.bind + "]").c_str(),
                 port);

    signals.Serving(&front);
    const StopReport report = front.Run();
    signals.Serving(nullptr);
    if (report.Clean()) {
        std::fprintf(stderr, "grostan-server: stopped\n");
        return 0;
    }
    std::fprintf(stderr,
                 "grostan-server: stopped at the deadline (--stop-timeout %d s): %zu answers cut, %zu requests "
                 "given up at the database, %zu workers still waiting for it\n",
                 options.stopTimeout, report.cut, report.abandoned, report.stuckWorkers);
    if (report.stuckWorkers > 0) {
        // Their threads are inside the store: end without tearing anything down.
        std::fflush(stderr);
        std::_Exit(kStoppedAtDeadline);
    }
    return kStoppedAtDeadline;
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

#include "server/postgres_changes.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <memory>

namespace grostan::server {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int64_t kPingEveryMs = 1000;
// Past this without an answer, the version is unknown: a page kept in
// memory then goes back to the database (and its time-out) until it answers.
constexpr int64_t kTrustedForMs = 3000;
constexpr int kRetryMs = 1000;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

struct Finish {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Connection = std::unique_ptr<PGconn, Finish>;

}  // namespace

// One connection's life: connect, LISTEN, then notifications and pings
// until the connection fails, stops answering, or the stop.
class PostgresChanges::Session {
public:
    explicit Session(PostgresChanges& owner) : owner_(owner) {}

    // False when the connection could not be made or the stop came.
    bool Open() {
        connection_.reset(PQconnectStart(owner_.conninfo_.c_str()));
        if (!connection_ || PQstatus(connection_.get()) == CONNECTION_BAD) return false;
        const int64_t deadline = NowMs() + owner_.timeout_.count();
        for (;;) {
            const PostgresPollingStatusType status = PQconnectPoll(connection_.get());
            if (status == PGRES_POLLING_OK) break;
            if (status == PGRES_POLLING_FAILED) return false;
            const short events = status == PGRES_POLLING_WRITING ? POLLOUT : POLLIN;
            if (Wait(events, deadline) != Ready::kSocket) return false;
        }
        if (!PQsendQuery(connection_.get(), (std::string("LISTEN ") + kScoresChannel).c_str())) return false;
        return AwaitResult(deadline);
    }

    // Until the connection fails or falls silent, or the stop.
    void Listen() {
        int64_t nextPing = NowMs() + kPingEveryMs;
        int64_t pingDeadline = -1;  // while a ping is out
        for (;;) {
            if (pingDeadline < 0 && NowMs() >= nextPing) {
                if (!PQsendQuery(connection_.get(), "SELECT 1")) return;
                pingDeadline = NowMs() + owner_.timeout_.count();
            }
            const Ready ready = Wait(POLLIN, pingDeadline >= 0 ? pingDeadline : nextPing);
            if (ready == Ready::kStop) return;
            if (ready == Ready::kTimeout && pingDeadline >= 0) return;  // silent: connect again
            if (ready != Ready::kSocket) continue;
            if (!PQconsumeInput(connection_.get())) return;
            while (PGnotify* notify = PQnotifies(connection_.get())) {
                PQfreemem(notify);
                ++owner_.version_;
                owner_.heardMs_ = NowMs();
            }
            if (pingDeadline >= 0 && !PQisBusy(connection_.get())) {
                if (!DrainResults()) return;
                owner_.heardMs_ = NowMs();
                pingDeadline = -1;
                nextPing = NowMs() + kPingEveryMs;
            }
        }
    }

private:
    enum class Ready { kSocket, kTimeout, kStop };

    Ready Wait(short events, int64_t deadline) {
        pollfd fds[2] = {{PQsocket(connection_.get()), events, 0}, {owner_.wake_, POLLIN, 0}};
        const int64_t left = deadline - NowMs();
        if (left <= 0) return Ready::kTimeout;
        const int n = poll(fds, 2, static_cast<int>(left));
        if (n < 0) return Ready::kTimeout;
        if (fds[1].revents) return Ready::kStop;
        return n == 0 ? Ready::kTimeout : Ready::kSocket;
    }

    // The whole answer to the last query, by `deadline`; false if it failed.
    bool AwaitResult(int64_t deadline) {
        while (PQisBusy(connection_.get())) {
            if (Wait(POLLIN, deadline) != Ready::kSocket || !PQconsumeInput(connection_.get())) return false;
        }
        return DrainResults();
    }

    bool DrainResults() {
        bool ok = true;
        while (PGresult* result = PQgetResult(connection_.get())) {
            const ExecStatusType status = PQresultStatus(result);
            ok = ok && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
            PQclear(result);
        }
        return ok;
    }

    PostgresChanges& owner_;
    Connection connection_;
};

PostgresChanges::PostgresChanges(std::string conninfo, std::chrono::milliseconds timeout)
    : conninfo_(std::move(conninfo)), timeout_(timeout), wake_(eventfd(0, EFD_CLOEXEC)) {
    thread_ = std::thread([this] { Run(); });
}

PostgresChanges::~PostgresChanges() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    thread_.join();
    close(wake_);
}

std::optional<uint64_t> PostgresChanges::Version() const {
    const int64_t heard = heardMs_;
    if (heard < 0 || NowMs() - heard > kTrustedForMs) return std::nullopt;
    return version_.load();
}

void PostgresChanges::Run() {
    for (;;) {
        Session session(*this);
        if (session.Open()) {
            // Whatever changed while nobody listened is unknown: count it as a change.
            ++version_;
            heardMs_ = NowMs();
            session.Listen();
        }
        heardMs_ = -1;
        if (!Rest(kRetryMs)) return;
    }
}

bool PostgresChanges::Rest(int ms) const {
    pollfd wake{wake_, POLLIN, 0};
    return poll(&wake, 1, ms) == 0;
}

}  // namespace grostan::server

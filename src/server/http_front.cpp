#include "server/http_front.h"

#include <microhttpd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <utility>
#include <thread>

#include "server/listener.h"
#include "server/socket_options.h"
#include "server/worker_pool.h"

namespace grostan::server {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr const char* kOutcomeHeader = "X-Grostan-Outcome";
// Room kept for the log, the store and the workers when sizing to the file limit.
constexpr size_t kSpareDescriptors = 128;
// Memory of a connection beyond the request head: the answer's own headers.
constexpr size_t kAnswerHeadRoom = 2048;
// On a stop, how long requests already sent but not yet read may take to reach us.
constexpr auto kStopGrace = std::chrono::milliseconds(300);
// An answer's bytes the kernel may hold for a socket beyond those on their way.
constexpr int kUnsentBytes = 128 * 1024;
// How often the time-outs are looked at, and the download rates.
constexpr auto kTick = std::chrono::milliseconds(100);
constexpr int64_t kRateCheckMs = 1000;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

// Outside text in a log line: printable ASCII only, and not too much of it.
std::string Printable(std::string_view text, size_t most = 80) {
    std::string out;
    for (const char c : text.substr(0, most)) out += (c >= 32 && c < 127) ? c : '?';
    if (text.size() > most) out += "...";
    return out;
}

std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Which of the requests it was, by parameter name only: the values carry
// the token and the encoded key, which stay out of the log.
std::string Command(const QueryParams& query) {
    for (const char* name : {"version", "hs", "show"})
        if (query.count(name)) return name;
    return "-";
}

const char* Ending(MHD_RequestTerminationCode code) {
    switch (code) {
        case MHD_REQUEST_TERMINATED_COMPLETED_OK: return "";
        case MHD_REQUEST_TERMINATED_WITH_ERROR: return "refused by the HTTP layer";
        case MHD_REQUEST_TERMINATED_TIMEOUT_REACHED: return "silent too long";
        case MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN: return "server stopping";
        case MHD_REQUEST_TERMINATED_READ_ERROR: return "connection broken";
        case MHD_REQUEST_TERMINATED_CLIENT_ABORT: return "client went away";
    }
    return "ended";
}

// More sockets than the soft limit allows: take what the hard limit gives
// and fit the connection budget into it, with `each` descriptors a
// connection (a socket, and a file it is sent), the connections cut to make
// room that may still be closing, and a spare.
size_t FitToDescriptorLimit(size_t wanted, size_t each, std::FILE* log) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    const size_t overhead = ConnectionTable::kReclaimSlack * each + kSpareDescriptors;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted * each + overhead) return wanted;
    const size_t fits = limit.rlim_cur > overhead + 64 * each ? (limit.rlim_cur - overhead) / each : 64;
    if (log)
        std::fprintf(log, "grostan-server: only %zu connections at once: the open file limit is %llu\n", fits,
                     static_cast<unsigned long long>(limit.rlim_cur));
    return fits;
}

// At most one line a second of a kind, counting the ones held back, so a
// crowd of hostile sockets cannot flood the log.
class Throttle {
public:
    // How many happened since the last line, when a line is due now; else 0.
    size_t Due(size_t happened, int64_t nowMs) {
        std::lock_guard lock(mutex_);
        held_ += happened;
        if (held_ == 0 || nowMs - lastMs_ < 1000) return 0;
        lastMs_ = nowMs;
        return std::exchange(held_, 0);
    }

private:
    std::mutex mutex_;
    int64_t lastMs_ = -1'000'000;
    size_t held_ = 0;
};

// A request handed to a worker. Whoever settles it first, the worker with
// its answer or the front when its time is up, resumes the connection; the
// other leaves it alone.
struct Job {
    enum State : int { kQueued, kRunning, kDone, kAbandoned };
    MHD_Connection* connection = nullptr;
    HttpRequest call;
    const HttpHandler* handler = nullptr;
    int64_t deadlineMs = 0;
    std::atomic<int> state{kQueued};
    Reply reply;  // written by the one that settled it, read once resumed
};

struct RequestState {
    enum class Phase { kHead, kBody, kWorking, kAnswered };
    Phase phase = Phase::kHead;
    size_t targetLength = 0;
    int64_t startMs = 0;
    size_t bodyBytes = 0;
    std::string client, method, path, command = "-";
    Reply reply;
    std::shared_ptr<Job> job;  // while phase is kWorking
    bool logged = false;
};

// One per connection, from its opening to its close.
struct Connection {
    std::string peer;
    int fd = -1;
    std::unique_ptr<RequestState> request;  // the one being read or answered
};

Connection* ConnectionOf(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Connection*>(info->socket_context) : nullptr;
}

}  // namespace

class HttpFront::Impl {
public:
    Impl(HttpSettings settings, std::FILE* log)
        : settings_(std::move(settings)),
          log_(log),
          trusted_(settings_.trustedProxies),
          table_(Limits(settings_, log), trusted_) {}

    ~Impl() {
        if (daemon_) MHD_stop_daemon(daemon_);
    }

    int Bind() {
        listener_ = std::make_unique<Listener>(settings_.bind, settings_.port);
        return listener_->Port();
    }

    void Route(const std::string& path, Handlers handlers) { routes_[path] = std::move(handlers); }
    void RouteOthers(Handlers handlers) { others_ = std::move(handlers); }

    StopReport Run() {
        if (!listener_) Bind();
        pool_ = std::make_unique<WorkerPool>(settings_.workers);
        Start();
        std::unique_lock lock(stopMutex_);
        int64_t rateCheckedMs = NowMs();
        while (!stopRequested_) {
            stopCv_.wait_for(lock, kTick);
            lock.unlock();
            CutLate();
            AbandonLate(NowMs(), false);
            if (NowMs() - rateCheckedMs >= kRateCheckMs) {
                rateCheckedMs = NowMs();
                CutSlow();
            }
            lock.lock();
        }
        lock.unlock();
        return Drain();
    }

    void Stop() {
        {
            std::lock_guard lock(stopMutex_);
            stopRequested_ = true;
        }
        stopCv_.notify_all();
    }

private:
    static ConnectionLimits Limits(const HttpSettings& settings, std::FILE* log) {
        ConnectionLimits limits = settings.connections;
        limits.total = FitToDescriptorLimit(limits.total, static_cast<size_t>(settings.descriptorsPerConnection), log);
        return limits;
    }

    void Start() {
        const unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
        daemon_ = MHD_start_daemon(
            flags, 0, &Impl::OnAccept, this, &Impl::OnRequest, this,
            MHD_OPTION_LISTEN_SOCKET, listener_->Fd(),
            // The table refuses first, with a log line; this is the library's own backstop.
            MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(table_.Total() + ConnectionTable::kReclaimSlack + 16),
            MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(settings_.idleSeconds),
            // Request line, headers and the answer's headers live in this much
            // memory: a longer head is refused (431 or 414) before it is read.
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, settings_.maxHeadBytes + kAnswerHeadRoom,
            MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, this,
            MHD_OPTION_URI_LOG_CALLBACK, &Impl::OnRequestLine, this,
            MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, this,
            MHD_OPTION_END);
        if (!daemon_) throw std::runtime_error(std::string("cannot start the HTTP service: ") + std::strerror(errno));
        listener_->Release();  // the library's now
    }

    // Connections that had their time for a request and did not use it.
    void CutLate() {
        std::string example;
        const size_t cut = table_.CutLate(NowMs(), Shut, example);
        if (const size_t due = cutNotice_.Due(cut, NowMs()))
            Log(example + " " + CutWords(ConnectionTable::Reason::kLate) + " (" + std::to_string(due) +
                " such since the last line)");
    }

    // Answers their clients stopped taking, or take too slowly to be worth
    // the socket and its memory. Progress is what the client acknowledged,
    // so a link that loses packets and resends is not taken for a silent one.
    void CutSlow() {
        const ConnectionTable::Cuts cuts = table_.CutSlow(NowMs(), BytesAcknowledged, Shut);
        if (const size_t due = slowNotice_.Due(cuts.count, NowMs()))
            Log(cuts.example + " " + CutWords(cuts.why) + " (" + std::to_string(due) + " answers cut since the last line)");
    }

    std::string CutWords(ConnectionTable::Reason why) const {
        switch (why) {
            case ConnectionTable::Reason::kStalled:
                return "cut: the client took nothing for " + std::to_string(settings_.idleSeconds) + " s";
            case ConnectionTable::Reason::kSlow:
                return "cut: the client took its answer more slowly than " +
                       std::to_string(settings_.connections.minBytesPerSecond / 1024) + " kB/s over " +
                       std::to_string(settings_.connections.rateWindowMs / 1000) + " s";
            case ConnectionTable::Reason::kLate:
                return "cut: no whole request within " + std::to_string(settings_.connections.requestMs / 1000) + " s";
            case ConnectionTable::Reason::kReclaimed: return "closed to make room for a new connection";
            case ConnectionTable::Reason::kStopping: return "server stopping";
            case ConnectionTable::Reason::kNone: break;
        }
        return "";
    }

    // Requests whose worker has not answered in time (or all, at the stop's
    // deadline) get 503 now; the worker's answer, should it come, is
    // dropped. Returns how many.
    size_t AbandonLate(int64_t nowMs, bool all) {
        std::lock_guard lock(jobsMutex_);
        size_t count = 0;
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            Job& job = **it;
            int state = job.state.load();
            const bool settled = state == Job::kDone || state == Job::kAbandoned;
            if (!settled && (all || nowMs >= job.deadlineMs) &&
                job.state.compare_exchange_strong(state, Job::kAbandoned)) {
                job.reply = Word(503, "unavailable");
                job.reply.detail = "no answer from the database within " + std::to_string(settings_.workSeconds) + " s";
                MHD_resume_connection(job.connection);
                ++count;
            } else if (!settled) {
                ++it;
                continue;
            }
            it = jobs_.erase(it);
        }
        return count;
    }

    size_t JobsOpen() {
        std::lock_guard lock(jobsMutex_);
        size_t open = 0;
        for (const auto& job : jobs_) open += job->state < Job::kDone;
        return open;
    }

    // Leaves the closing to the library, which sees the end of the stream.
    static void Shut(int fd) { shutdown(fd, SHUT_RDWR); }

    StopReport Drain() {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(settings_.stopSeconds);
        stopping_ = true;
        if (daemon_) {
            const MHD_socket fd = MHD_quiesce_daemon(daemon_);
            if (fd != MHD_INVALID_SOCKET) close(fd);
        }
        std::this_thread::sleep_until(std::min(deadline, SteadyClock::now() + kStopGrace));
        table_.CutWaiting(Shut);
        auto said = SteadyClock::now();
        while ((table_.Answering() > 0 || JobsOpen() > 0) && SteadyClock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            AbandonLate(NowMs(), false);
            if (SteadyClock::now() - said > std::chrono::seconds(5)) {
                said = SteadyClock::now();
                const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - said).count();
                Log("- waiting for " + std::to_string(table_.Answering()) +
                    " requests still being answered; the rest are cut in " + std::to_string(left) + " s");
            }
            // Keep-alive answers given meanwhile say Connection: close, yet a
            // client may have pipelined more; those are refused, then cut.
            table_.CutWaiting(Shut);
        }
        StopReport report;
        if (table_.Answering() > 0 || JobsOpen() > 0) {
            report.abandoned = AbandonLate(NowMs(), true);
            report.cut = table_.CutAll(Shut);
        }
        // The library takes a resumed connection off its list in its own
        // turn; it must have done so for every one before it may stop.
        const auto resumed = SteadyClock::now() + std::chrono::seconds(2);
        while (suspended_ > 0 && SteadyClock::now() < resumed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        report.stuckWorkers = pool_->StopBy(std::max(deadline, SteadyClock::now()));
        // Its threads still use what the store owns: the process ends without tearing it down.
        if (report.stuckWorkers > 0) static_cast<void>(pool_.release());
        else pool_.reset();
        if (daemon_) MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
        return report;
    }

    // ---- library callbacks, all on the library's thread but the resume ----

    static MHD_Result OnAccept(void* cls, const sockaddr* address, socklen_t) {
        Impl& f = *static_cast<Impl*>(cls);
        const std::string peer = AddressText(address);
        std::string reclaimed;
        const ConnectionTable::Refusal refusal = f.table_.Admit(peer, Shut, reclaimed);
        if (!reclaimed.empty())
            if (const size_t due = f.reclaimNotice_.Due(1, NowMs()))
                f.Log(reclaimed + " closed: its connection had waited longest, and " + peer +
                      " needed the room (" + std::to_string(due) + " such since the last line)");
        if (refusal == ConnectionTable::Refusal::kNone) return MHD_YES;
        if (const size_t due = f.refusalNotice_.Due(1, NowMs()))
            f.Log(peer + " refused: " +
                  (refusal == ConnectionTable::Refusal::kAddress
                       ? std::to_string(f.settings_.connections.perAddress) + " connections from this address already"
                       : std::string("the server holds all the connections it takes")) +
                  " (" + std::to_string(due) + " refusals since the last line)");
        return MHD_NO;
    }

    static void OnConnection(void* cls, MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode code) {
        Impl& f = *static_cast<Impl*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* address = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
            const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
            auto* connection = new Connection{address ? AddressText(address->client_addr) : "", fd ? fd->connect_fd : -1,
                                              nullptr};
            *socketContext = connection;
            if (connection->fd >= 0) LimitUnsentBytes(connection->fd, kUnsentBytes);
            f.table_.Opened(connection, connection->peer, connection->fd, NowMs());
            return;
        }
        auto* connection = static_cast<Connection*>(*socketContext);
        if (!connection) return;
        // Removed from the table before the library closes the socket, so a
        // cut never reaches a number already given to a new connection.
        f.table_.Closed(connection);
        if (connection->request && !connection->request->logged) f.LogRequest(*connection, *connection->request, "closed");
        delete connection;
        *socketContext = nullptr;
    }

    static void* OnRequestLine(void* cls, const char* uri, MHD_Connection* c) {
        (void)cls;
        Connection* connection = ConnectionOf(c);
        auto request = std::make_unique<RequestState>();
        request->targetLength = std::strlen(uri);
        request->startMs = NowMs();
        request->client = connection ? connection->peer : "";
        RequestState* raw = request.get();
        if (connection) connection->request = std::move(request);
        else request.release();  // not expected; the completion frees it
        return raw;
    }

    static void OnCompleted(void* cls, MHD_Connection* c, void** requestContext, MHD_RequestTerminationCode code) {
        Impl& f = *static_cast<Impl*>(cls);
        Connection* connection = ConnectionOf(c);
        auto* request = static_cast<RequestState*>(*requestContext);
        *requestContext = nullptr;
        if (connection) {
            f.table_.Answered(connection, NowMs());
            MHD_set_connection_option(c, MHD_CONNECTION_OPTION_TIMEOUT, static_cast<unsigned>(f.settings_.idleSeconds));
        }
        if (!request) return;
        if (connection) f.LogRequest(*connection, *request, f.EndingOf(*connection, *request, code).c_str());
        if (connection && connection->request.get() == request) connection->request.reset();
        else delete request;
    }

    static MHD_Result OnRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                                const char* upload, size_t* uploadSize, void** requestContext) {
        Impl& f = *static_cast<Impl*>(cls);
        (void)upload;
        auto* request = static_cast<RequestState*>(*requestContext);
        Connection* connection = ConnectionOf(c);
        if (!request || !connection) return MHD_NO;
        switch (request->phase) {
            case RequestState::Phase::kHead:
                request->phase = RequestState::Phase::kBody;
                request->method = method;
                request->path = url;
                request->client = f.trusted_.Client(connection->peer, ForwardedFor(c));
                return MHD_YES;
            case RequestState::Phase::kBody:
                if (*uploadSize > 0) {
                    // Read and dropped: the request deadline bounds how long that may go on.
                    request->bodyBytes += *uploadSize;
                    *uploadSize = 0;
                    return MHD_YES;
                }
                f.table_.RequestIn(connection);
                if (request->bodyBytes > f.settings_.maxBody) return f.Answer(c, *request, Word(413, "large"), true);
                return f.Dispatch(c, *request);
            case RequestState::Phase::kWorking:  // resumed with the reply ready
                --f.suspended_;
                return f.Answer(c, *request, std::move(request->job->reply), false);
            case RequestState::Phase::kAnswered:
                return MHD_YES;
        }
        return MHD_NO;
    }

    // ---- requests ----


    static std::string ForwardedFor(MHD_Connection* c) {
        std::string all;
        MHD_get_connection_values(
            c, MHD_HEADER_KIND,
            [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
                if (strcasecmp(key, "X-Forwarded-For") == 0 && value) {
                    auto& text = *static_cast<std::string*>(cls);
                    if (!text.empty()) text += ',';
                    text += value;
                }
                return MHD_YES;
            },
            &all);
        return all;
    }

    static std::string Header(MHD_Connection* c, const char* name) {
        const char* value = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
        return value ? value : "";
    }

    static QueryParams Query(MHD_Connection* c) {
        QueryParams query;
        MHD_get_connection_values_n(
            c, MHD_GET_ARGUMENT_KIND,
            [](void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
               size_t valueSize) -> MHD_Result {
                static_cast<QueryParams*>(cls)->emplace(std::string(key, keySize),
                                                        value ? std::string(value, valueSize) : std::string());
                return MHD_YES;
            },
            &query);
        return query;
    }

    // The whole request is in: answer it at once if it needs no waiting,
    // or hand it to a worker.
    MHD_Result Dispatch(MHD_Connection* c, RequestState& request) {
        if (request.targetLength > settings_.maxTarget) return Answer(c, request, Word(414, "long"), false);
        const int headers = MHD_get_connection_values(c, MHD_HEADER_KIND, nullptr, nullptr);
        if (headers < 0 || static_cast<size_t>(headers) > settings_.maxHeaders)
            return Answer(c, request, Word(431, "headers"), true);
        const auto route = routes_.find(request.path);
        const Handlers* handlers = route != routes_.end() ? &route->second : others_.now || others_.work ? &others_ : nullptr;
        if (!handlers) return Answer(c, request, Word(404, "not found"), false);
        if (request.method != MHD_HTTP_METHOD_GET && request.method != MHD_HTTP_METHOD_HEAD)
            return Answer(c, request, Word(405, "method"), false);
        if (stopping_) return Answer(c, request, Word(503, "stopping"), true);

        HttpRequest call{request.method,
                         request.path,
                         Query(c),
                         request.client,
                         {Header(c, "Accept-Encoding"), Header(c, "If-None-Match"), Header(c, "If-Modified-Since"),
                          Header(c, "Range"), Header(c, "If-Range")},
                         Header(c, "Accept-Language")};
        request.command = Command(call.query);
        if (handlers->now) {
            std::optional<Reply> reply = Attempt([&] { return handlers->now(call); });
            if (reply) return Answer(c, request, std::move(*reply), false);
        }
        if (!handlers->work) return Answer(c, request, Word(404, "not found"), false);
        Hand(c, request, std::move(call), handlers->work);
        return MHD_YES;
    }

    // A handler's answer, or 500 with its reason for the log when it throws.
    template <class Call>
    static auto Attempt(Call call) -> decltype(call()) {
        try {
            return call();
        } catch (const std::exception& e) {
            Reply reply = Word(500, "error");
            reply.detail = e.what();
            return reply;
        }
    }

    void Hand(MHD_Connection* c, RequestState& request, HttpRequest call, const HttpHandler& handler) {
        auto job = std::make_shared<Job>();
        job->connection = c;
        job->call = std::move(call);
        job->handler = &handler;
        job->deadlineMs = NowMs() + int64_t{settings_.workSeconds} * 1000;
        request.job = job;
        request.phase = RequestState::Phase::kWorking;
        ++suspended_;
        MHD_suspend_connection(c);
        {
            std::lock_guard lock(jobsMutex_);
            jobs_.push_back(job);
        }
        pool_->Submit([job] {
            int state = Job::kQueued;
            if (!job->state.compare_exchange_strong(state, Job::kRunning)) return;  // its time ran out in the queue
            Reply reply = Attempt([&job] { return (*job->handler)(job->call); });
            state = Job::kRunning;
            if (!job->state.compare_exchange_strong(state, Job::kDone)) return;  // answered 503 meanwhile
            job->reply = std::move(reply);
            MHD_resume_connection(job->connection);
        });
    }

    MHD_Result Answer(MHD_Connection* c, RequestState& request, Reply reply, bool close) {
        request.reply = std::move(reply);
        request.phase = RequestState::Phase::kAnswered;
        const Reply& r = request.reply;
        MHD_Response* response =
            r.file ? MHD_create_response_from_fd_at_offset64(r.file->Size(), r.file->Fd(), r.file->Offset())
                   : MHD_create_response_from_buffer(r.body.size(), const_cast<char*>(r.body.data()), MHD_RESPMEM_MUST_COPY);
        if (!response) return MHD_NO;
        if (r.file) r.file->Release();  // the response closes it
        const auto own = [&r](const char* name) {
            for (const auto& [key, value] : r.headers)
                if (strcasecmp(key.c_str(), name) == 0) return true;
            return false;
        };
        for (const auto& [key, value] : r.headers) MHD_add_response_header(response, key.c_str(), value.c_str());
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, r.contentType.c_str());
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        if (!own("Content-Security-Policy"))
            MHD_add_response_header(response, "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
        if (!own(MHD_HTTP_HEADER_CACHE_CONTROL)) MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
        // Only files are sent in parts; the table's answers are always whole.
        if (!own(MHD_HTTP_HEADER_ACCEPT_RANGES)) MHD_add_response_header(response, MHD_HTTP_HEADER_ACCEPT_RANGES, "none");
        if (!r.outcome.empty()) MHD_add_response_header(response, kOutcomeHeader, r.outcome.c_str());
        if (r.status == 405) MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
        if (close || stopping_) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(r.status), response);
        MHD_destroy_response(response);
        if (Connection* connection = ConnectionOf(c); connection && queued == MHD_YES) {
            // While it is sent, the client's own progress decides, not the library's clock (CutSlow).
            MHD_set_connection_option(c, MHD_CONNECTION_OPTION_TIMEOUT, 0u);
            table_.Sending(connection, NowMs());
        }
        return queued;
    }

    // How a request's connection ended, in the log's words.
    std::string EndingOf(const Connection& connection, const RequestState& request, MHD_RequestTerminationCode code) {
        const bool answering = request.phase == RequestState::Phase::kAnswered;
        const ConnectionTable::Reason why = table_.CutReason(&connection);
        if (why == ConnectionTable::Reason::kStopping && answering) return "cut at the stop's deadline";
        if (why != ConnectionTable::Reason::kNone) return CutWords(why);
        if (answering && code == MHD_REQUEST_TERMINATED_WITH_ERROR) return "the client went away during the answer";
        return Ending(code);
    }

    // ---- log ----

    void LogRequest(const Connection& connection, RequestState& request, const char* ending) {
        request.logged = true;
        std::string line = request.client.empty() ? connection.peer : request.client;
        if (line != connection.peer) line += " via " + connection.peer;
        const int64_t ms = NowMs() - request.startMs;
        if (request.method.empty()) {
            line += " - - - - " + std::string(*ending ? ending : "no request");
        } else {
            line += " " + Printable(request.method, 10) + " " + Printable(request.path) + " " + request.command;
            const Reply& r = request.reply;
            if (request.phase == RequestState::Phase::kAnswered) {
                line += " " + std::to_string(r.status) + " " + (r.outcome.empty() ? "-" : r.outcome) + " " +
                        std::to_string(r.BodySize()) + "B";
            } else {
                line += " - -";
            }
            if (*ending) line += std::string(" (") + ending + ")";
        }
        line.append(" ").append(std::to_string(ms)).append("ms");
        if (!request.reply.detail.empty()) line += ": " + Printable(request.reply.detail, 300);
        Log(line);
    }

    void Log(const std::string& line) {
        if (!log_) return;
        // One call per line, so lines from several threads never interleave.
        std::fprintf(log_, "%s %s\n", Now().c_str(), line.c_str());
    }

    const HttpSettings settings_;
    std::FILE* const log_;
    const TrustedProxies trusted_;
    ConnectionTable table_;
    std::map<std::string, Handlers> routes_;
    Handlers others_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<WorkerPool> pool_;
    MHD_Daemon* daemon_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopRequested_ = false;
    std::mutex jobsMutex_;
    std::list<std::shared_ptr<Job>> jobs_;  // handed to workers, not yet settled
    std::atomic<size_t> suspended_{0};
    Throttle refusalNotice_, cutNotice_, slowNotice_, reclaimNotice_;
};

HttpFront::HttpFront(HttpSettings settings, std::FILE* log) : impl_(std::make_unique<Impl>(std::move(settings), log)) {}
HttpFront::~HttpFront() = default;
int HttpFront::Bind() { return impl_->Bind(); }
void HttpFront::Route(const std::string& path, Handlers handlers) { impl_->Route(path, std::move(handlers)); }
void HttpFront::RouteOthers(Handlers handlers) { impl_->RouteOthers(std::move(handlers)); }
StopReport HttpFront::Run() { return impl_->Run(); }
void HttpFront::Stop() { impl_->Stop(); }

}  // namespace grostan::server

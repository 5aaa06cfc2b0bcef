#include "server/http_front.h"

#include <httplib.h>

#include <condition_variable>
#include <ctime>
#include <deque>
#include <stdexcept>
#include <thread>

namespace grostan::server {

namespace {

constexpr const char* kOutcomeHeader = "X-Grostan-Outcome";
constexpr const char* kPath = "/cgi/version.pl";

// httplib's own pool queues without limit; this one makes the listener wait
// for room, so memory and threads stay bounded however many connect.
class BoundedPool : public httplib::TaskQueue {
public:
    BoundedPool(int workers, int queued) : limit_(static_cast<size_t>(queued)) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    }

    void enqueue(std::function<void()> job) override {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] { return jobs_.size() < limit_; });
        jobs_.push_back(std::move(job));
        work_.notify_one();
    }

    // Runs every job already queued, then ends the workers.
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            room_.notify_one();
            job();
        }
    }

    const size_t limit_;
    std::mutex mutex_;
    std::condition_variable work_, room_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// Outside text in a log line: printable ASCII only, and not too much of it.
std::string Printable(const std::string& text, size_t most = 80) {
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

// Which of the three requests it was, by parameter name only: the values
// carry the token and the encoded key, which stay out of the log.
std::string Command(const httplib::Request& req) {
    for (const char* name : {"version", "hs", "show"})
        if (req.has_param(name)) return name;
    return "-";
}

void Answer(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
    res.set_header(kOutcomeHeader, reply.outcome);
}

}  // namespace

// The packaged library listens with a backlog of 5, so a crowd connecting at
// once sees refused SYNs and waits out a retransmission; listening again on
// the bound socket widens the queue.
class HttpFront::Server : public httplib::Server {
public:
    void WidenBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

HttpFront::HttpFront(ScoreService& service, HttpSettings settings, std::FILE* log)
    : service_(service), settings_(std::move(settings)), log_(log), http_(std::make_unique<Server>()) {
    httplib::Server& http = *http_;
    const int workers = settings_.workers, queued = settings_.queued;
    http.new_task_queue = [workers, queued] { return new BoundedPool(workers, queued); };
    // Not the library's default SO_REUSEPORT: a second server on a port in
    // use must fail, not silently take half of the connections.
    http.set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(4);
    http.set_keep_alive_timeout(2);
    http.set_read_timeout(5);
    http.set_write_timeout(5);
    http.set_payload_max_length(1024);
    http.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                              {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"},
                              {"Cache-Control", "no-store"}});

    const size_t maxTarget = settings_.maxTarget;
    http.set_pre_routing_handler([maxTarget](const httplib::Request& req, httplib::Response& res) {
        if (req.target.size() <= maxTarget) return httplib::Server::HandlerResponse::Unhandled;
        Answer(res, {414, "text/plain; charset=utf-8", "long", "long"});
        return httplib::Server::HandlerResponse::Handled;
    });
    http.Get(kPath, [this](const httplib::Request& req, httplib::Response& res) {
        Answer(res, service_.Handle(req.params, req.remote_addr));
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        res.set_content(res.status == 404 ? "not found" : "error", "text/plain; charset=utf-8");
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Answer(res, {500, "text/plain; charset=utf-8", "error", "error"});
    });
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        const std::string outcome = res.get_header_value(kOutcomeHeader);
        Log(req.remote_addr + " " + Printable(req.method, 10) + " " + Printable(req.path) + " " + Command(req) + " " +
            std::to_string(res.status) + " " + (outcome.empty() ? "-" : outcome));
    });
}

HttpFront::~HttpFront() = default;

int HttpFront::Bind() {
    const int port = settings_.port == 0 ? http_->bind_to_any_port(settings_.bind)
                                         : (http_->bind_to_port(settings_.bind, settings_.port) ? settings_.port : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + settings_.bind + " port " + std::to_string(settings_.port));
    http_->WidenBacklog(SOMAXCONN);
    return port;
}

void HttpFront::Run() {
    // Announce first, then look for a stop: a Stop in between then sees one or the other.
    State ready = State::Ready;
    if (state_.compare_exchange_strong(ready, State::Running) && !stopRequested_) http_->listen_after_bind();
    state_ = State::Finished;
}

void HttpFront::Stop() {
    stopRequested_ = true;
    // The listener only takes a stop once it has started; wait for that.
    while (state_ == State::Running && !http_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->stop();
}

void HttpFront::Log(const std::string& line) {
    if (!log_) return;
    // One call per line, so lines from several workers never interleave.
    std::fprintf(log_, "%s %s\n", Now().c_str(), line.c_str());
}

}  // namespace grostan::server

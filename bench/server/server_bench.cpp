// grostan-server-bench: the real grostan-server under load on loopback.
// Concurrent clients each greet and submit in turn; reports submissions per
// second and the latency of one greeting plus submission (median, p99).
// With --front instead: pages a second over 200 and 1,000 keep-alive
// connections (the table, and index.html from --web beside it), and slow_clients_ratio, the median time of a normal page
// request while 1,000 trickling and 1,000 idle keep-alive sockets are open
// over the same on an idle server (goal: at most 3).
//
// With --downloads: slow_readers_tcp_mb, the kernel's TCP memory while 200
// readers sit on downloads of 26 MB, and steady_reader_complete/_s, one
// reading 64 kB every 0.25 s of 6.5 MB. With --link LABEL BYTES: one
// download as fast as the network allows (scripts/bench-server.sh runs it in
// a network namespace shaped into a slow link).
//
//   grostan-server-bench [--servers N] [--clients N] [--submissions N]
//   grostan-server-bench --front
//   grostan-server-bench --downloads
//   grostan-server-bench --link LABEL BYTES
//
// The database is a fresh SQLite file, or a fresh database in the
// PostgreSQL cluster named by GROSTAN_TEST_PG_URL (scripts/bench-server.sh
// starts a throw-away one). Ends with one "name=value" line per figure.

#include <httplib.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace {

using namespace grostan::test;
using Clock = std::chrono::steady_clock;

struct Settings {
    int servers = 1;
    int clients = 50;
    int submissions = 5000;
    bool front = false;
    bool downloads = false;
    std::string link;  // --link LABEL BYTES
    size_t linkBytes = 0;
};

Settings Parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--front") {
            s.front = true;
        } else if (option == "--downloads") {
            s.downloads = true;
        } else if (option == "--link" && i + 2 < argc) {
            s.link = argv[++i];
            s.linkBytes = std::strtoull(argv[++i], nullptr, 10);
        } else if (i + 1 < argc) {
            const int value = std::max(1, std::atoi(argv[++i]));
            if (option == "--servers") s.servers = value;
            if (option == "--clients") s.clients = value;
            if (option == "--submissions") s.submissions = value;
        }
    }
    return s;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Fifty sockets to a loopback address, within the server's per-address budget.
std::string Address(int n, int block) {
    const int group = n / 50;
    return "127." + std::to_string(block) + "." + std::to_string(group / 250) + "." + std::to_string(1 + group % 250);
}

// Many sockets on one epoll, each driven by what it is for.
class SocketCrowd {
public:
    enum class Kind { kPages, kTrickle, kIdle };
    SocketCrowd(int port, Kind kind, int count, int block, std::string request = PageRequest())
        : port_(port), kind_(kind), epoll_(epoll_create1(0)), request_(std::move(request)) {
        for (int i = 0; i < count; ++i) {
            members_.push_back(std::make_unique<Member>());
            members_.back()->from = Address(i, block);
            Open(*members_.back(), request_);
        }
    }
    ~SocketCrowd() { close(epoll_); }

    // Drives the crowd until `stop`; pages answered in `pages`, failures in `errors`.
    void Run(const std::atomic<bool>& stop) {
        const std::string& request = request_;
        epoll_event events[256];
        auto nextTrickle = Clock::now();
        while (!stop) {
            const int n = epoll_wait(epoll_, events, 256, 20);
            for (int i = 0; i < n; ++i) OnReadable(*static_cast<Member*>(events[i].data.ptr), request);
            if (kind_ == Kind::kTrickle && Clock::now() >= nextTrickle) {
                // One byte from a tenth of the sockets every 200 ms: each sends a byte every 2 s.
                for (size_t i = tick_ % 10; i < members_.size(); i += 10) {
                    Member& m = *members_[i];
                    if (m.sent < request.size() - 1 && m.socket->Send(request.substr(m.sent, 1))) ++m.sent;
                }
                ++tick_;
                nextTrickle += std::chrono::milliseconds(200);
            }
        }
    }
    size_t Pages() const { return pages_; }
    size_t Errors() const { return errors_; }
    size_t Reopened() const { return reopened_; }

private:
    struct Member {
        std::string from;
        std::unique_ptr<RawSocket> socket;
        std::string in;
        size_t sent = 0;
    };

    void Open(Member& m, const std::string& request) {
        m.socket = std::make_unique<RawSocket>(port_, m.from);
        m.in.clear();
        m.sent = 0;
        if (!m.socket->Connected()) {
            ++errors_;
            return;
        }
        fcntl(m.socket->Fd(), F_SETFL, fcntl(m.socket->Fd(), F_GETFL) | O_NONBLOCK);
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.ptr = &m;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, m.socket->Fd(), &e);
        if (kind_ != Kind::kTrickle) m.socket->Send(request);
    }

    void OnReadable(Member& m, const std::string& request) {
        char chunk[65536];
        const ssize_t got = recv(m.socket->Fd(), chunk, sizeof chunk, 0);
        if (got <= 0) {
            // Cut by the server (a trickler at its deadline, an idle one at its
            // time-out): come straight back, as an attacker would.
            if (kind_ == Kind::kPages) ++errors_;
            ++reopened_;
            epoll_ctl(epoll_, EPOLL_CTL_DEL, m.socket->Fd(), nullptr);
            Open(m, request);
            return;
        }
        m.in.append(chunk, static_cast<size_t>(got));
        for (;;) {
            const size_t end = m.in.find("\r\n\r\n");
            if (end == std::string::npos) return;
            const size_t length = m.in.find("Content-Length: ");
            const size_t size = length < end ? std::stoul(m.in.substr(length + 16)) : 0;
            if (m.in.size() < end + 4 + size) return;
            (m.in.compare(0, 12, "HTTP/1.1 200") == 0 ? pages_ : errors_)++;
            m.in.erase(0, end + 4 + size);
            if (kind_ == Kind::kPages) m.socket->Send(request);
        }
    }

    const int port_;
    const Kind kind_;
    const int epoll_;
    const std::string request_;
    std::vector<std::unique_ptr<Member>> members_;
    size_t pages_ = 0, errors_ = 0, reopened_ = 0, tick_ = 0;
};

// Pages a second over `connections` keep-alive connections, each asking again as soon as answered.
// Each crowd from addresses of its own (`block`), so the one before, still closing, counts against none.
double PagesPerSecond(int port, int connections, int block, size_t& errors, const std::string& request = PageRequest()) {
    SocketCrowd crowd(port, SocketCrowd::Kind::kPages, connections, block, request);
    std::atomic<bool> stop{false};
    std::thread driver([&] { crowd.Run(stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t before = crowd.Pages();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const size_t pages = crowd.Pages() - before;
    const double seconds = MsSince(t0) / 1000;
    stop = true;
    driver.join();
    errors = crowd.Errors();
    return static_cast<double>(pages) / seconds;
}

// The median of `count` page requests, each on a fresh connection, 100 ms apart.
double MedianPageMs(int port, int count, int& failed) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        RawSocket s(port);
        const bool ok = s.Send(PageRequest("Connection: close\r\n")) && s.ReadResponse(60000).status == 200;
        if (ok) times.push_back(MsSince(t0));
        else ++failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Percentile(times, 0.5);
}

void RaiseFileLimit();

int Front() {
    // Two thousand sockets on each side of loopback.
    RaiseFileLimit();
    TempDir logs;
    TestDatabase db;
    // The web page beside the table: a file of the size of the game's index.html.
    const std::filesystem::path web = logs.Path() / "web";
    std::filesystem::create_directory(web);
    std::ofstream(web / "index.html") << "<!doctype html>" << std::string(1630, 'x');
    ServerProcess server(db.Url(), {"--rate", "0", "--web", web.string()}, logs.Path() / "server.log");
    const int port = server.Port();
    // A full table, so each page is the size players see.
    for (int i = 0; i < 100; ++i) {
        RawSocket s(port);
        s.Send("GET /cgi/version.pl?version&prg=Brimlak HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string token = s.ReadResponse(10000).body.substr(15, 32);
        s.Send("GET /cgi/version.pl?hs&prg=Brimlak&inf=" +
               EncodedSubmission(std::to_string(1000000000 + i).substr(1), std::to_string(i * 1000), 'Q', token,
                                 "\xEF\xE5\xF2\xF0\xEE\xEF\xE0\xE2\xEB\xEE") +
               " HTTP/1.1\r\nHost: x\r\n\r\n");
        s.ReadResponse(10000);
    }

    size_t errors200 = 0, errors1000 = 0;
    const double pages200 = PagesPerSecond(port, 200, 3, errors200);
    std::printf("pages_per_s_200=%.0f\n", pages200);
    std::fflush(stdout);
    const double pages1000 = PagesPerSecond(port, 1000, 4, errors1000);
    std::printf("pages_per_s=%.0f\n", pages1000);
    std::fflush(stdout);
    size_t errorsIndex = 0;
    const double index1000 =
        PagesPerSecond(port, 1000, 5, errorsIndex, "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::printf("index_pages_per_s=%.0f\n", index1000);
    std::printf("table_index_ratio=%.2f\n", index1000 > 0 ? pages1000 / index1000 : 0.0);
    std::fflush(stdout);
    errors1000 += errorsIndex;
    std::this_thread::sleep_for(std::chrono::seconds(1));

    int failed = 0;
    const double quiet = MedianPageMs(port, 40, failed);
    SocketCrowd trickle(port, SocketCrowd::Kind::kTrickle, 1000, 1);
    SocketCrowd idle(port, SocketCrowd::Kind::kIdle, 1000, 2);
    std::atomic<bool> stop{false};
    std::thread trickler([&] { trickle.Run(stop); });
    std::thread idler([&] { idle.Run(stop); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Long enough for every trickler to be cut at its deadline and come back.
    const double crowded = MedianPageMs(port, 120, failed);
    stop = true;
    trickler.join();
    idler.join();

    RawSocket one(port);
    one.Send(PageRequest("Connection: close\r\n"));
    const size_t pageBytes = one.ReadResponse(10000).body.size();
    std::printf("front: pages of %zu bytes over 200 connections (%zu errors) and 1000 (%zu errors); a page alone %.2f ms, beside "
                "1000 trickling and 1000 idle sockets %.2f ms (%zu and %zu reconnections, %d failed)\n",
                pageBytes, errors200, errors1000, quiet, crowded, trickle.Reopened(), idle.Reopened(), failed);
    std::printf("page_alone_ms=%.2f\n", quiet);
    std::printf("page_beside_slow_clients_ms=%.2f\n", crowded);
    std::printf("slow_clients_ratio=%.2f\n", quiet > 0 ? crowded / quiet : 0.0);
    return errors200 == 0 && errors1000 == 0 && failed == 0 ? 0 : 1;
}

void RaiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Downloads of the game's data by readers too slow to take it: the kernel
// memory 200 of them hold, and whether one reading 64 kB every 0.25 s
// finishes (its queue takes far longer than the idle time-out to drain).
int Downloads() {
    RaiseFileLimit();
    TempDir dir;
    TestDatabase db;
    const std::filesystem::path web = WebFolderWithData(dir.Path(), 26u << 20);
    constexpr size_t kSteadyBytes = 6'500'000;
    std::ofstream(web / "steady.data").close();
    std::filesystem::resize_file(web / "steady.data", kSteadyBytes);
    ServerProcess server(db.Url(), {"--rate", "0", "--web", web.string()}, dir.Path() / "server.log");

    const int64_t before = TcpKernelBytes();
    std::vector<std::unique_ptr<RawSocket>> readers;
    for (int i = 0; i < 200; ++i) {
        readers.push_back(std::make_unique<RawSocket>(server.Port(), Address(i, 6)));
        readers.back()->Send(DataRequest());
    }
    const bool settled = QueuesSettle(readers, 60000);
    const double held = static_cast<double>(TcpKernelBytes() - before) / (1 << 20);
    readers.clear();
    std::printf("downloads: 200 readers of 26 MB that read nothing%s\n", settled ? "" : " (still filling at 60 s)");
    std::printf("slow_readers_tcp_mb=%.1f\n", held);
    std::fflush(stdout);

    RawSocket steady(server.Port(), "127.0.0.2");
    steady.Send("GET /steady.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const auto t0 = Clock::now();
    const size_t got = steady.ReadBodyPaced(64 * 1024, std::chrono::milliseconds(250), kSteadyBytes);
    std::printf("steady_reader_complete=%d\n", got == kSteadyBytes ? 1 : 0);
    std::printf("steady_reader_s=%.1f\n", MsSince(t0) / 1000);
    return settled && got == kSteadyBytes ? 0 : 1;
}

// One download of `bytes` as fast as the network lets it: run in a network
// namespace whose loopback the kernel's token bucket shapes into a link.
int Link(const std::string& label, size_t bytes) {
    TempDir dir;
    TestDatabase db;
    const std::filesystem::path web = WebFolderWithData(dir.Path(), bytes);
    ServerProcess server(db.Url(), {"--rate", "0", "--web", web.string()}, dir.Path() / "server.log");
    RawSocket reader(server.Port());
    reader.Send(DataRequest());
    const auto t0 = Clock::now();
    const size_t got = reader.ReadBodyPaced(64 * 1024, std::chrono::milliseconds(0), bytes);
    std::printf("%s: %zu of %zu bytes\n", label.c_str(), got, bytes);
    std::printf("%s_complete=%d\n", label.c_str(), got == bytes ? 1 : 0);
    std::printf("%s_s=%.1f\n", label.c_str(), MsSince(t0) / 1000);
    return got == bytes ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = Parse(argc, argv);
    if (settings.front) return Front();
    if (settings.downloads) return Downloads();
    if (!settings.link.empty()) return Link(settings.link, settings.linkBytes);
    TempDir logs;
    TestDatabase db;
    const std::string backend = db.IsPostgres() ? "postgresql" : "sqlite";
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < settings.servers; ++i)
        servers.push_back(std::make_unique<ServerProcess>(
            db.Url(), std::vector<std::string>{"--rate", "0"}, logs.Path() / ("server" + std::to_string(i) + ".log")));

    std::atomic<int> next{0}, failed{0};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(settings.clients));
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < settings.clients; ++c) {
        clients.emplace_back([&, c] {
            const ServerProcess& server = *servers[static_cast<size_t>(c % settings.servers)];
            httplib::Client client("127.0.0.1", server.Port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30);
            for (int n = next++; n < settings.submissions; n = next++) {
                const auto t0 = Clock::now();
                const auto greeting = client.Get("/cgi/version.pl?version&prg=Brimlak");
                const std::string token = greeting && greeting->body.size() >= 47 ? greeting->body.substr(15, 32) : "";
                const std::string inf = EncodedSubmission(std::to_string(n), std::to_string(n), 'Q', token, "");
                const auto reply = client.Get(("/cgi/version.pl?hs&prg=Brimlak&inf=" + inf).c_str());
                if (!reply || reply->body != "OK") ++failed;
                latencies[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        });
    }
    for (std::thread& t : clients) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    servers.clear();

    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    const int64_t rows = db.Open()->CountRows();
    const std::string prefix = "server_" + backend + "_" + std::to_string(settings.servers) + "x_";
    std::printf("%s: %d servers, %d clients, %d submissions in %.2f s, %lld rows, %d failed\n", backend.c_str(),
                settings.servers, settings.clients, settings.submissions, seconds, static_cast<long long>(rows),
                failed.load());
    std::printf("%ssubmissions_per_s=%.0f\n", prefix.c_str(), settings.submissions / seconds);
    std::printf("%smedian_ms=%.2f\n", prefix.c_str(), Percentile(all, 0.50));
    std::printf("%sp99_ms=%.2f\n", prefix.c_str(), Percentile(all, 0.99));
    std::printf("%smax_ms=%.2f\n", prefix.c_str(), Percentile(all, 1.0));
    return failed == 0 && rows == settings.submissions ? 0 : 1;
}

// grostan-server-bench: the real grostan-server under load on loopback.
// Concurrent clients each greet and submit in turn; reports submissions per
// second and the latency of one greeting plus submission (median, p99).
//
//   grostan-server-bench [--servers N] [--clients N] [--submissions N]
//
// The database is a fresh SQLite file, or a fresh database in the
// PostgreSQL cluster named by GROSTAN_TEST_PG_URL (scripts/bench-server.sh
// starts a throw-away one). Ends with one "name=value" line per figure.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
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
};

Settings Parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--servers") s.servers = value;
        if (option == "--clients") s.clients = value;
        if (option == "--submissions") s.submissions = value;
    }
    return s;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = Parse(argc, argv);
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

// The real grostan-server against the clients the internet sends: slow
// ones, idle ones, crowds of browsers, hostile requests, a balancer in
// front, a stop in the middle of it all, a failing database and a phone.

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "server_fixture.h"
#include "test_support.h"

namespace grostan::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;


// A loopback address of its own for the n-th client, as different players have.
// The log once it holds `text` (a line is written when its answer has gone), or as it is after kEventLimit.
std::string LogWith(const fs::path& log, const std::string& text) {
    std::string now;
    WaitUntil([&] {
        now = ReadFile(log);
        return now.find(text) != std::string::npos;
    });
    return now;
}

std::string Address(int n) { return "127.0." + std::to_string(1 + n / 250) + "." + std::to_string(1 + n % 250); }

const std::string kGreeting = "GET /cgi/version.pl?version&prg=Brimlak HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct OneServer : ::testing::Test {
    TempDir dir;
    TestDatabase db;
    std::unique_ptr<ServerProcess> server;

    void Start(std::vector<std::string> args) {
        args.insert(args.begin(), {"--rate", "0"});
        server = std::make_unique<ServerProcess>(db.Url(), args, dir.Path() / "server.log");
    }
    std::string Log(const std::string& awaited = "") const { return LogWith(dir.Path() / "server.log", awaited); }
    // Whether a fresh connection from `from` gets the page.
    bool PageAnswered(const std::string& from = "127.0.0.1") const {
        RawSocket s(server->Port(), from);
        return s.Send(PageRequest("Connection: close\r\n")) &&
               s.ReadResponse(static_cast<int>(kEventLimit.count())).status == 200;
    }
};

TEST_F(OneServer, TricklingSocketsHoldNoOneUpAndAreCutAtTheirDeadline) {
    Start({"--workers", "8", "--request-timeout", "3"});
    // Four times the workers, each sending one byte of a request every 700 ms.
    std::vector<std::unique_ptr<RawSocket>> slow;
    for (int i = 0; i < 32; ++i) slow.push_back(std::make_unique<RawSocket>(server->Port(), Address(i % 8)));
    std::atomic<bool> done{false};
    std::atomic<size_t> bytesSent{0};
    std::thread trickle([&] {
        const std::string request = PageRequest();
        for (size_t at = 0; !done && at < request.size(); ++at) {
            for (auto& s : slow) s->Send(request.substr(at, 1));
            bytesSent = at + 1;
            for (int i = 0; i < 70 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // The normal request comes while every trickler is part-way through its own.
    EXPECT_TRUE(WaitUntil([&] { return bytesSent >= 1; })) << "the tricklers did not start";
    EXPECT_TRUE(PageAnswered()) << "a normal request is answered";
    // Before the tricklers' own deadline: a server that handed them its workers would answer only after the cut.
    int stillOpen = 0;
    for (auto& s : slow) stillOpen += s->ClosedWithin(1) ? 0 : 1;
    EXPECT_EQ(stillOpen, 32) << "the page came only once tricklers had been cut";

    SCOPED_TRACE("each trickler loses its connection at its deadline, having got no answer");
    for (auto& s : slow) EXPECT_TRUE(s->ClosedWithin(6000));
    done = true;
    trickle.join();
    EXPECT_NE(Log("cut: no whole").find("cut: no whole request within 3 s"), std::string::npos) << Log();
}

TEST_F(OneServer, TwelveBrowserLikeVisitorsASecondEachGetThePageWhileEarlierOnesStayConnected) {
    // Idle connections live for a minute here, so no visitor can be served by someone else's cut.
    Start({"--idle-timeout", "60"});
    // Like a browser: one connection for the page and one opened ahead, both left open afterwards.
    std::vector<std::unique_ptr<RawSocket>> kept;
    const auto start = Clock::now();
    for (int v = 0; v < 60; ++v) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(v * 1000 / 12));
        kept.push_back(std::make_unique<RawSocket>(server->Port(), Address(v)));
        kept.push_back(std::make_unique<RawSocket>(server->Port(), Address(v)));
        RawSocket& page = *kept[kept.size() - 2];
        ASSERT_TRUE(page.Send(PageRequest()));
        const RawSocket::Response r = page.ReadResponse(static_cast<int>(kEventLimit.count()));
        ASSERT_EQ(r.status, 200) << "visitor " << v << " waited for a connection of an earlier one to go";
    }
    int open = 0;
    for (auto& s : kept) open += s->ClosedWithin(1) ? 0 : 1;
    EXPECT_EQ(open, 120) << "no visitor's connection was cut to make room";
}

TEST_F(OneServer, HostileRequestsGetShortRefusalsAndOddOnesStillAnAnswer) {
    Start({});
    RawSocket plain(server->Port());
    plain.Send(PageRequest("Connection: close\r\n"));
    const RawSocket::Response page = plain.ReadResponse(10000);
    ASSERT_EQ(page.status, 200);

    std::string manyRanges = "Range: bytes=0-";
    for (int i = 1; i < 100; ++i) manyRanges += ",0-";
    std::string manyHeaders;
    for (int i = 0; i < 200; ++i) manyHeaders += "X-H" + std::to_string(i) + ": 1\r\n";
    const std::string pagePath = "/cgi/version.pl?prg=Brimlak&show&type=0";
    struct Case {
        const char* what;
        std::string request;
        std::vector<int> statuses;  // any of these
        size_t mostBody;
    };
    const Case cases[] = {
        {"100 ranges", PageRequest(manyRanges + "\r\nConnection: close\r\n"), {200, 416}, page.body.size()},
        {"1 MB of headers", PageRequest("X-Big: " + std::string(1 << 20, 'a') + "\r\n"), {431, 413, 400}, 1024},
        {"200 header lines", PageRequest(manyHeaders), {431}, 1024},
        {"a URL of 100 kB", "GET /cgi/version.pl?" + std::string(100'000, 'K') + " HTTP/1.1\r\nHost: x\r\n\r\n",
         {414, 431}, 1024},
        {"a body on a GET", PageRequest("Content-Length: 5000\r\n") + std::string(5000, 'x'), {413}, 100},
        {"another method", "DELETE " + pagePath + " HTTP/1.1\r\nHost: x\r\n\r\n", {405}, 100},
        {"another path", "GET /etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", {404}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawSocket s(server->Port());
        s.Send(c.request);
        const RawSocket::Response r = s.ReadResponse(10000);
        EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), r.status), c.statuses.end()) << r.head;
        EXPECT_LE(r.body.size(), c.mostBody);
        EXPECT_LE(s.ReadAll(500).size(), 0u) << "nothing more comes";
    }

    SCOPED_TRACE("a request followed by a half-close is answered");
    RawSocket half(server->Port());
    half.Send(kGreeting);
    half.HalfClose();
    EXPECT_EQ(half.ReadResponse(10000).status, 200);

    SCOPED_TRACE("pipelined requests are all answered, in order");
    RawSocket pipelined(server->Port());
    pipelined.Send(kGreeting + PageRequest() + kGreeting);
    EXPECT_EQ(pipelined.ReadResponse(10000).body.substr(0, 3), "OK|");
    EXPECT_EQ(pipelined.ReadResponse(10000).body.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_EQ(pipelined.ReadResponse(10000).body.substr(0, 3), "OK|");
}

TEST_F(OneServer, HugeHeadersFromManySocketsLeaveMemoryBounded) {
    Start({});
    const long before = server->RssKb();
    const std::string header = "X-Big: " + std::string(1 << 20, 'a') + "\r\n";
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<RawSocket>> sockets;
        for (int i = 0; i < 40; ++i) sockets.push_back(std::make_unique<RawSocket>(server->Port(), Address(i)));
        std::vector<std::thread> senders;
        for (auto& s : sockets) senders.emplace_back([&s, &header] { s->Send(PageRequest(header)); });
        for (std::thread& t : senders) t.join();
        for (auto& s : sockets) EXPECT_EQ(s->ReadResponse(10000).status / 100, 4);
    }
    const long after = server->RssKb();
    EXPECT_LT(after - before, 16 * 1024) << "160 MB of headers sent; kB before " << before << ", after " << after;
    EXPECT_TRUE(PageAnswered());
}

TEST_F(OneServer, OnlyATrustedProxyNamesTheClient) {
    Start({"--trusted-proxy", "127.0.0.1", "--rate", "1", "--max-per-address", "4"});
    const auto greet = [&](const std::string& from, const std::string& forwardedFor) {
        RawSocket s(server->Port(), from);
        s.Send("GET /cgi/version.pl?version&prg=Brimlak HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwardedFor +
               "\r\nConnection: close\r\n\r\n");
        return s.ReadResponse(10000).status;
    };
    // --rate 1 leaves two greetings a minute per player.
    EXPECT_EQ(greet("127.0.0.1", "203.0.113.5"), 200);
    EXPECT_EQ(greet("127.0.0.1", "198.51.100.7, 203.0.113.5"), 200) << "only the balancer's own entry counts";
    EXPECT_EQ(greet("127.0.0.1", "203.0.113.5"), 429) << "the same player, a third time";
    EXPECT_EQ(greet("127.0.0.1", "203.0.113.6"), 200) << "another player behind the same balancer";
    EXPECT_EQ(greet("127.0.0.2", "203.0.113.9"), 200);
    EXPECT_EQ(greet("127.0.0.2", "203.0.113.10"), 200);
    EXPECT_EQ(greet("127.0.0.2", "203.0.113.11"), 429) << "from anyone else the header proves nothing";

    SCOPED_TRACE("the balancer is not held to the per-address connection limit; others are");
    std::vector<std::unique_ptr<RawSocket>> fromBalancer, fromOne;
    for (int i = 0; i < 10; ++i) fromBalancer.push_back(std::make_unique<RawSocket>(server->Port(), "127.0.0.1"));
    for (int i = 0; i < 6; ++i) fromOne.push_back(std::make_unique<RawSocket>(server->Port(), "127.0.0.3"));
    for (auto& s : fromBalancer) s->Send(PageRequest("X-Forwarded-For: 203.0.113.20\r\n"));
    for (auto& s : fromBalancer) EXPECT_EQ(s->ReadResponse(10000).status, 200);
    int answered = 0;
    for (auto& s : fromOne) answered += s->Send(PageRequest()) && s->ReadResponse(3000).status == 200;
    EXPECT_EQ(answered, 4);

    const std::string log = Log("127.0.0.3 refused");
    EXPECT_NE(log.find(" 203.0.113.6 via 127.0.0.1 GET /cgi/version.pl version 200 token "), std::string::npos) << log;
    EXPECT_NE(log.find(" 127.0.0.2 GET /cgi/version.pl version 429 busy "), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.3 refused: 4 connections from this address already"), std::string::npos) << log;
}

TEST_F(OneServer, SigtermAnswersOrRefusesEveryRequestItHasRead) {
    Start({"--workers", "2"});
    // Idle keep-alive connections, each after one answer.
    std::vector<std::unique_ptr<RawSocket>> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<RawSocket>(server->Port(), Address(i)));
        idle.back()->Send(kGreeting);
        ASSERT_EQ(idle.back()->ReadResponse(10000).status, 200);
    }
    // Busy ones: three pipelined requests each, sent just before the signal.
    std::vector<std::unique_ptr<RawSocket>> busy;
    for (int i = 0; i < 40; ++i) busy.push_back(std::make_unique<RawSocket>(server->Port(), Address(100 + i)));
    for (auto& s : busy) s->Send(kGreeting + PageRequest() + kGreeting);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server->Signal(SIGTERM);

    for (auto& s : busy) {
        // Each request is answered, or the answer before it said the connection closes.
        for (int i = 0; i < 3; ++i) {
            const RawSocket::Response r = s->ReadResponse(15000);
            ASSERT_TRUE(r.status == 200 || r.status == 503) << "request " << i << ": " << r.head;
            if (r.status == 503) {
                EXPECT_TRUE(r.closes) << r.head;
            }
            if (r.closes) {
                EXPECT_TRUE(s->ClosedWithin(15000));
                break;
            }
        }
    }
    for (auto& s : idle) EXPECT_TRUE(s->ClosedWithin(15000)) << "idle connections are closed, not left hanging";
    EXPECT_EQ(server->Wait(), 0);
    EXPECT_NE(Log().find("grostan-server: stopped"), std::string::npos);
}

TEST_F(OneServer, ChromiumAt390PixelsKeepsATenLetterNameOnOneLine) {
    const fs::path chromium = "/usr/bin/chromium";
    if (!fs::exists(chromium)) GTEST_SKIP() << "no /usr/bin/chromium: install the chromium package to run this test";
    Start({});
    const std::string konstantin = "\xEA\xEE\xED\xF1\xF2\xE0\xED\xF2\xE8\xED";  // "константин", 10 letters
    const std::string town = "\xEF\xE5\xF2\xF0\xEE\xEF\xE0\xE2\xEB\xEE";       // "петропавло", 10 letters
    for (const std::string score : {"10000000", "9999999", "5"}) {
        RawSocket s(server->Port());
        s.Send(kGreeting);
        const std::string token = s.ReadResponse(10000).body.substr(15, 32);
        s.Send("GET /cgi/version.pl?hs&prg=Brimlak&inf=" + EncodedSubmission(konstantin, score, 'Q', token, town) +
               " HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_EQ(s.ReadResponse(10000).body, "OK");
    }
    // The served page as it is, in frames as wide as phones, measured by a
    // page of the test's own (the server's page allows no script).
    RawSocket s(server->Port());
    s.Send(PageRequest());
    std::ofstream(dir.Path() / "page.html") << s.ReadResponse(10000).body;
    std::ofstream(dir.Path() / "phones.html") << R"(<!DOCTYPE html>
<html><body>
<iframe src="page.html" width="360" height="640"></iframe>
<iframe src="page.html" width="390" height="844"></iframe>
<iframe src="page.html" width="414" height="896"></iframe>
<script>
const frames = [...document.querySelectorAll('iframe')];
const measure = f => {
  const d = f.contentDocument;
  const lines = [...d.querySelectorAll('td.name')].map(td => {
    const r = d.createRange(); r.selectNodeContents(td); return r.getClientRects().length; });
  return f.contentWindow.innerWidth + ':page=' + d.documentElement.scrollWidth + ',lines=' + lines.join('/');
};
// The page's load comes after every frame's.
addEventListener('load', () => document.body.setAttribute('data-measured', frames.map(measure).join(' ')));
</script>
</body></html>
)";
    TempDir profile;
    const fs::path dom = dir.Path() / "dom.html";
    const int status = RunProgram({chromium.string(), "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                   "--allow-file-access-from-files", "--user-data-dir=" + profile.Path().string(),
                                   "--dump-dom", "file://" + (dir.Path() / "phones.html").string()},
                                  dom, 90000);
    ASSERT_EQ(status, 0) << ReadFile(dom);
    const std::string text = ReadFile(dom);
    // Names whole on one line, and the page itself never wider than the phone
    // (a table too wide scrolls inside its own box).
    EXPECT_NE(text.find("data-measured=\"360:page=360,lines=1/1/1 390:page=390,lines=1/1/1 414:page=414,lines=1/1/1\""),
              std::string::npos)
        << text.substr(0, 3000);
}

// The database refuses: the players get one word, the operator the reason.
TEST(DatabaseFaults, A503InTheLogSaysWhatTheDatabaseSaid) {
    TempDir dir;
    TestDatabase db;
    ServerProcess server(db.Url(), {}, dir.Path() / "server.log");
    {
        RawSocket s(server.Port());
        s.Send(kGreeting);
        ASSERT_EQ(s.ReadResponse(10000).status, 200);
    }
    // A table gone from under the server, as an operator's mistake would do.
    if (db.IsPostgres()) {
        pqxx::connection c(db.Url());
        pqxx::nontransaction w(c);
        w.exec("ALTER TABLE tokens RENAME TO tokens_gone");
    } else {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db.Url().c_str(), &c), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(c, "ALTER TABLE tokens RENAME TO tokens_gone", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(c);
    }
    RawSocket s(server.Port(), "127.0.0.9");
    s.Send(kGreeting);
    const RawSocket::Response r = s.ReadResponse(10000);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body, "unavailable");
    const std::string log = LogWith(dir.Path() / "server.log", " 127.0.0.9 GET");
    const size_t line = log.find(" 127.0.0.9 GET /cgi/version.pl version 503 unavailable ");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find("tokens", line), std::string::npos) << "the database's own words: " << log;
    if (db.IsPostgres()) {
        EXPECT_EQ(log.find(db.Url()), std::string::npos) << "never the connection URL";
    }
}

// ---- the server as an internet host: slow readers, crowds of idle sockets, a stalled database ----

TEST_F(OneServer, SlowReadersOfTheLargestFileHoldBoundedKernelMemory) {
    Start({"--web", WebFolderWithData(dir.Path(), 26u << 20).string()});
    const int64_t before = TcpKernelBytes();
    ASSERT_GE(before, 0);
    // 200 downloads nobody reads: each asks, then sits on what arrived.
    std::vector<std::unique_ptr<RawSocket>> readers;
    for (int i = 0; i < 200; ++i) {
        readers.push_back(std::make_unique<RawSocket>(server->Port(), Address(i % 10)));
        ASSERT_TRUE(readers.back()->Send(DataRequest()));
    }
    ASSERT_TRUE(QueuesSettle(readers, 30000)) << "the queues never stopped filling";
    const int64_t held = TcpKernelBytes() - before;
    // Without a bound on unsent bytes each such socket held some 3.7 MB (the
    // kernel's send buffer grown to its most); the readers' own receive
    // queues are in the count too.
    EXPECT_LT(held, int64_t{200} << 20) << "kernel TCP memory for 200 readers: " << (held >> 20) << " MB";
    SCOPED_TRACE("a reader that goes away mid-download is logged as such");
    readers.front().reset();
    EXPECT_NE(Log("the client went away").find("GET /grostan.data - 200 file 27262976B (the client went away during the answer)"),
              std::string::npos)
        << Log();
}

// The idle time-out measures the client's progress, not our last write: a
// download read steadily never counts as silent, however long its queue
// takes to drain; one that is not read at all is cut.
TEST_F(OneServer, SteadyReadersFinishTheirDownloadsAndAStalledOneIsCut) {
    constexpr size_t kBytes = 6u << 20;
    Start({"--web", WebFolderWithData(dir.Path(), kBytes).string(), "--idle-timeout", "1"});
    RawSocket stalled(server->Port(), "127.0.0.2");
    ASSERT_TRUE(stalled.Send(DataRequest()));
    RawSocket steady(server->Port(), "127.0.0.3");
    ASSERT_TRUE(steady.Send(DataRequest()));
    // 64 kB every 50 ms: some 5 s for the file, five times the idle time-out.
    const size_t got = steady.ReadBodyPaced(64 * 1024, std::chrono::milliseconds(50), kBytes);
    EXPECT_EQ(got, kBytes) << "the steady reader's download, cut short";
    EXPECT_TRUE(stalled.ClosedWithin(10000)) << "the download nobody reads is cut";
    EXPECT_NE(Log("the client took nothing").find("(cut: the client took nothing for 1 s)"), std::string::npos) << Log();
}

TEST_F(OneServer, IdleSocketsFromManyAddressesLeaveRoomForANewVisitor) {
    Start({"--max-connections", "260", "--max-per-address", "4"});
    // 65 addresses hold every place: half idle after a page, half never a word.
    std::vector<std::unique_ptr<RawSocket>> idle;
    for (int a = 0; a < 65; ++a) {
        for (int k = 0; k < 4; ++k) {
            idle.push_back(std::make_unique<RawSocket>(server->Port(), Address(a)));
            if (k % 2 == 1) continue;
            ASSERT_TRUE(idle.back()->Send(PageRequest()));
            ASSERT_EQ(idle.back()->ReadResponse(10000).status, 200);
        }
    }
    for (int v = 0; v < 20; ++v) EXPECT_TRUE(PageAnswered(Address(100 + v))) << "visitor " << v << " refused";
    EXPECT_NE(Log("needed the room").find("closed: its connection had waited longest, and 127.0."), std::string::npos)
        << Log();
}

TEST_F(OneServer, AStopCutsWhatIsStillGoingAtItsDeadline) {
    Start({"--web", WebFolderWithData(dir.Path(), 26u << 20).string(), "--stop-timeout", "1"});
    RawSocket reader(server->Port());
    ASSERT_TRUE(reader.Send(DataRequest()));
    // The answer is under way (its first bytes are here), and nobody reads on.
    pollfd arrived{reader.Fd(), POLLIN, 0};
    ASSERT_EQ(poll(&arrived, 1, 10000), 1);
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(10000), 3) << "the exit status says the stop had to cut";
    EXPECT_TRUE(reader.ClosedWithin(5000));
    EXPECT_NE(Log().find("stopped at the deadline (--stop-timeout 1 s): 1 answers cut, 0 requests given up"),
              std::string::npos)
        << Log();
}

// A database that stops answering (PostgreSQL frozen, or an SQLite file
// whose write lock another process holds): the files are still answered
// at once, each request that needs the database gets 503 within its time,
// and a stop still ends within its own.
class StalledDatabase {
public:
    explicit StalledDatabase(const TestDatabase& db) {
        if (db.IsPostgres()) FreezeCluster(db.Url());
        else LockFile(db.Url());
    }
    ~StalledDatabase() {
        for (auto it = frozen_.rbegin(); it != frozen_.rend(); ++it) kill(*it, SIGCONT);
        if (locked_) {
            sqlite3_exec(locked_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locked_);
        }
    }
    StalledDatabase(const StalledDatabase&) = delete;
    StalledDatabase& operator=(const StalledDatabase&) = delete;

private:
    // Every process of the test's cluster, the postmaster first so that it starts no more.
    void FreezeCluster(const std::string& url) {
        std::string data;
        {
            pqxx::connection c(url);
            pqxx::nontransaction w(c);
            data = w.exec1("SHOW data_directory")[0].as<std::string>();
        }
        const pid_t postmaster = std::stoi(ReadFile(fs::path(data) / "postmaster.pid"));
        Freeze(postmaster);
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string stat = ReadFile(entry.path() / "stat");
            const size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(stat.substr(close + 2));
            std::string state;
            pid_t parent = 0;
            fields >> state >> parent;
            if (parent == postmaster) Freeze(std::stoi(entry.path().filename().string()));
        }
    }
    void Freeze(pid_t pid) {
        if (kill(pid, SIGSTOP) == 0) frozen_.push_back(pid);
    }
    void LockFile(const std::string& file) {
        ASSERT_EQ(sqlite3_open(file.c_str(), &locked_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locked_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    std::vector<pid_t> frozen_;
    sqlite3* locked_ = nullptr;
};

TEST(DatabaseFaults, AStalledDatabaseHoldsUpNeitherTheFilesNorTheStop) {
    TempDir dir;
    TestDatabase db;
    const fs::path log = dir.Path() / "server.log";
    ServerProcess server(db.Url(),
                         {"--web", WebFolderWithData(dir.Path(), 1000).string(), "--db-timeout", "2", "--stop-timeout",
                          "3", "--rate", "0"},
                         log);
    const auto ask = [&server](const std::string& request, const std::string& from = "127.0.0.1") {
        RawSocket s(server.Port(), from);
        s.Send(request);
        return s.ReadResponse(20000);
    };
    ASSERT_EQ(ask(kGreeting).status, 200);
    ASSERT_EQ(ask(PageRequest()).status, 200);
    {
        const StalledDatabase stalled(db);
        std::vector<std::unique_ptr<RawSocket>> greetings;
        for (int i = 0; i < 12; ++i) {
            greetings.push_back(std::make_unique<RawSocket>(server.Port(), Address(i)));
            greetings.back()->Send(kGreeting);
        }
        const RawSocket::Response page = ask("GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(page.status, 200) << "a file never waits for the database";
        for (const auto& g : greetings) EXPECT_EQ(g->Unread(), 0) << "answered before the greetings' time was up";
        for (const auto& g : greetings) {
            const RawSocket::Response r = g->ReadResponse(20000);
            EXPECT_EQ(r.status, 503);
            EXPECT_EQ(r.body, "unavailable");
        }
        // The table as kept serves until the database has been silent a
        // while (no row can be stored meanwhile), then each asks it and gets 503.
        if (db.IsPostgres()) {
            RawSocket::Response table;
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (table.status != 503 && Clock::now() < deadline) {
                table = ask(PageRequest(), "127.0.0.200");
                ASSERT_TRUE(table.status == 200 || table.status == 503) << table.head;
            }
            EXPECT_EQ(table.status, 503);
        } else {
            EXPECT_EQ(ask(PageRequest()).status, 200) << "SQLite readers never wait for the writer";
        }
        // Each with its reason in the log: the front's time, or the database's own words when its wait ends first.
        const std::string text = LogWith(log, " version 503 unavailable ");
        size_t lines = 0;
        for (size_t at = text.find(" version 503 unavailable "); at != std::string::npos;
             at = text.find(" version 503 unavailable ", at + 1), ++lines) {
            const std::string line = text.substr(at, text.find('\n', at) - at);
            const size_t reason = line.find("ms: ");
            EXPECT_TRUE(reason != std::string::npos && line.size() > reason + 10) << line;
        }
        EXPECT_EQ(lines, 12u) << text;
        if (db.IsPostgres()) {
            EXPECT_NE(text.find("ms: no answer from the database within 2 s"), std::string::npos) << text;
        }

        // Within its own time-out however long the database keeps the workers.
        server.Signal(SIGTERM);
        const int status = server.Wait(15000);
        if (db.IsPostgres()) {
            EXPECT_EQ(status, 3) << "workers still held by the database: the stop gives them up";
            EXPECT_NE(ReadFile(log).find("workers still waiting for it"), std::string::npos) << ReadFile(log);
        } else {
            EXPECT_TRUE(status == 0 || status == 3) << status;
        }
    }
}

}  // namespace
}  // namespace grostan::test

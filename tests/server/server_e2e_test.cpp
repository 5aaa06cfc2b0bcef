// The real grostan-server over loopback: two processes sharing one database
// (SQLite here; the same suite runs again on a throw-away PostgreSQL
// cluster), the real game code submitting, a real browser reading the page.

#include <httplib.h>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <thread>

#include "links/online_settings.h"
#include "platform/system/http.h"
#include "server_fixture.h"
#include "test_support.h"

namespace grostan::test {
namespace {

namespace fs = std::filesystem;

// Every request goes to this path; Get appends the query after "?".
const std::string kPath = "/cgi/version.pl";
const std::string kIvan = "\xE8\xE2\xE0\xED";          // "иван" in Windows-1251
const std::string kIvanUtf8 = "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD";
const std::string kTown = "\xF2\xE2\xE5\xF0\xFC";      // "тверь"
const std::string kTownUtf8 = "\xD1\x82\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C";

// Status 0 and an empty body mean no HTTP answer arrived at all.
struct Answer {
    int status = 0;
    std::string body;
};

// Uses a fresh client per call, with a 5 s connect limit and a 10 s read limit. Any transport
// failure yields the default Answer, which later tests use to tell that a server has stopped
// listening.
Answer Get(const ServerProcess& server, const std::string& query) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const httplib::Result result = client.Get((kPath + "?" + query).c_str());
    if (!result) return {};
    return {result->status, result->body};
}

// Empty when the server gives none.
std::string TryToken(const ServerProcess& server) {
    const Answer greeting = Get(server, "version&prg=Brimlak");
    // The greeting prefix is 15 characters and the token the next 32, so 15 + 32 = 47 is the
    // shortest body that holds a whole token.
    const bool ok = greeting.status == 200 && greeting.body.rfind("OK|1|grostan|0|", 0) == 0 && greeting.body.size() >= 47;
    return ok ? greeting.body.substr(15, 32) : "";
}

std::string Token(const ServerProcess& server) {
    const std::string token = TryToken(server);
    // The failure is recorded, but the empty token is still returned, so the calling test carries
    // on.
    EXPECT_FALSE(token.empty());
    return token;
}

Answer Submit(const ServerProcess& server, const std::string& inf) { return Get(server, "hs&prg=Brimlak&inf=" + inf); }

// Two servers on one fresh database.
struct TwoServers : ::testing::Test {
    TempDir logs;
    TestDatabase db;
    // Start passes the same flags to both servers.
    std::vector<std::string> args = {"--rate", "0"};
    std::unique_ptr<ServerProcess> a, b;

    void Start() {
        // Both servers share one database URL but write to separate logs, which the tests read
        // after stopping them.
        a = std::make_unique<ServerProcess>(db.Url(), args, logs.Path() / "a.log");
        b = std::make_unique<ServerProcess>(db.Url(), args, logs.Path() / "b.log");
    }
    void SetUp() override { Start(); }
    // Opens a new store handle on each call, so the count reflects what either server has
    // committed.
    int64_t Rows() const { return db.Open()->CountRows(); }
};

TEST_F(TwoServers, TheGamesSubmissionShowsOnThePageTheGameLinksTo) {
    HeadlessGame g;
    // The game submits to a while its link to the table points at b, so the row must travel
    // through the shared database.
    std::ofstream(g.folder.Path() / "Online.cfg") << "server=" << a->HostPort() << "\nsite=" << b->HostPort() << "\n";
    g.form.Edit2.Text = kIvan;
    g.form.Edit1.Text = kTown;
    g.form.FScore = 4321;
    g.form.SubmitScore();
    // front() is only evaluated when the expectation fails, which means the list is not empty.
    EXPECT_TRUE(g.app.Messages().Shown().empty()) << g.app.Messages().Shown().front();
    EXPECT_EQ(Rows(), 1);

    const std::string url = OnlineScoreTableUrl();
    EXPECT_EQ(url, "http://" + b->HostPort() + "/cgi/version.pl?prg=Brimlak&show&type=0");
    const std::string page = THttpClient().Get(url);
    // The page shows names in UTF-8, although the game submits the kIvan and kTown bytes.
    const std::string row = "<td class=\"rank\">1</td><td class=\"name\">" + kIvanUtf8 +
                            "</td><td class=\"score\">4321</td><td class=\"city\">" + kTownUtf8 + "</td>";
    EXPECT_NE(page.find(row), std::string::npos) << page;

    SCOPED_TRACE("the game's greeting goes through the same door again");
    // A second submission from the same form needs a new token, so a second row shows that the
    // game asks for one each time.
    g.form.FScore = 99;
    g.form.SubmitScore();
    EXPECT_EQ(Rows(), 2);
}

// Stands in for the desktop's xdg-open while it lives: the game's "open"
// lands in a file instead of a browser.
class RecordingOpener {
public:
    // An unset PATH is saved as an empty string.
    RecordingOpener() : previous_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // The script writes to a temporary name and then renames it, so Opened never reads a
        // half-written URL.
        std::ofstream(dir_.Path() / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.url.tmp\" && mv \"$0.url.tmp\" \"$0.url\"\n";
        // owner_all includes execute permission, which the shell needs to run the script.
        fs::permissions(dir_.Path() / "xdg-open", fs::perms::owner_all);
        // Putting the folder first in PATH makes this script win over any real xdg-open.
        setenv("PATH", (dir_.Path().string() + ":" + previous_).c_str(), 1);
    }
    ~RecordingOpener() { setenv("PATH", previous_.c_str(), 1); }
    // What the game asked to open; empty if nothing came within kEventLimit.
    std::string Opened() const {
        const fs::path url = dir_.Path() / "xdg-open.url";
        WaitUntil([&] { return fs::exists(url); });
        return ReadFile(url);
    }

private:
    TempDir dir_;
    std::string previous_;
};

TEST_F(TwoServers, ANameEnteredAfterTheGameIsSentAndTheViewButtonOpensItsRow) {
    RecordingOpener opener;
    HeadlessGame g;
    std::ofstream(g.folder.Path() / "Online.cfg") << "server=" << a->HostPort() << "\nsite=" << b->HostPort() << "\n";
    TMainForm& form = g.form;
    form.SetScreen(gsGameOver);
    form.FScore = 2600;
    g.Run(5050);
    // The test goes on only once the name field is active on the game-over screen.
    ASSERT_TRUE(form.GamegoEdit.Checked);
    for (const int c : {0xC8, 0xE2, 0xE0, 0xED}) form.FormKeyPress(static_cast<unsigned char>(c));  // "Иван"
    g.Run(30);  // the frame copies the typed name
    if (!form.GameSendResult.Checked) form.GameSendResultClick();  // "send result" marked
    // Key code 13 (Enter) submits and leaves for the high-score screen.
    form.FormKeyDown(13, {});
    ASSERT_EQ(form.FScreen, gsHighScores);
    EXPECT_TRUE(g.app.Messages().Shown().empty());
    EXPECT_EQ(Rows(), 1);

    g.Run(100);
    form.DXDrawMouseMove({}, 600, 495);  // the online table
    form.DXDrawMouseDown(TMouseButton::kLeft, {}, 0, 0);
    const std::string url = opener.Opened();
    EXPECT_EQ(url, "http://" + b->HostPort() + "/cgi/version.pl?prg=Brimlak&show&type=0");
    const std::string page = THttpClient().Get(url);
    EXPECT_NE(page.find("<td class=\"name\">" + kIvanUtf8 + "</td><td class=\"score\">2600</td>"), std::string::npos)
        << page;
}

TEST_F(TwoServers, ATokenFromOneServerIsGoodOnceAtEither) {
    const std::string token = Token(*a);
    const std::string inf = EncodedSubmission(kIvan, "50", 'Q', token, "");
    // The token was issued by a but is accepted at b. It is spent in the shared database, so both
    // servers then refuse it with the body "token".
    EXPECT_EQ(Submit(*b, inf).body, "OK");
    EXPECT_EQ(Submit(*a, inf).body, "token");
    EXPECT_EQ(Submit(*b, inf).body, "token");
    EXPECT_EQ(Rows(), 1);
}

TEST_F(TwoServers, RefusalsAreStoredNowhereAndMarkupShowsEscaped) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& token)> inf;  // given a fresh token
        int status;
        std::string body;  // empty: whatever the HTTP library says
    };
    // Each case gets a fresh valid token, so only the named field is wrong.
    const auto game = [](std::string name, std::string score, char key) {
        return [=](const std::string& token) { return EncodedSubmission(name, score, key, token, ""); };
    };
    // These inputs ignore the token and are sent as they stand.
    const auto fixed = [](std::string inf) { return [=](const std::string&) { return inf; }; };
    const Case cases[] = {
        {"wrong key", game(kIvan, "10", 'Z'), 400, "key"},
        {"bad codec input", fixed("kx7q2mz9"), 400, "codec"},
        {"odd symbol count", fixed("K7XQ2MZ9A"), 400, "codec"},
        {"11-character name", game("01234567890", "10", 'Q'), 400, "name"},
        {"markup as a name", game("<script>", "10", 'Q'), 400, "name"},
        {"negative score", game(kIvan, "-10", 'Q'), 400, "score"},
        {"a token never handed out", fixed(EncodedSubmission(kIvan, "10", 'Q', std::string(32, 'a'), "")), 400,
         "token"},
        {"oversized query", fixed(std::string(4000, 'K')), 414, "long"},
        {"query past the library's own limit", fixed(std::string(9000, 'K')), 414, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new token per case, issued by a and spent at b, keeps one case's refusal from
        // affecting the next.
        const Answer answer = Submit(*b, c.inf(Token(*a)));
        EXPECT_EQ(answer.status, c.status);
        if (!c.body.empty()) {
            EXPECT_EQ(answer.body, c.body);
        }
    }
    // None of the refused submissions may leave a row.
    EXPECT_EQ(Rows(), 0);

    SCOPED_TRACE("a replayed token");
    // The last argument lands in the city column, as the page check below shows.
    const std::string inf = EncodedSubmission(kIvan, "10", 'Q', Token(*a), "<script>");
    EXPECT_EQ(Submit(*a, inf).body, "OK");
    EXPECT_EQ(Submit(*a, inf).body, "token");
    EXPECT_EQ(Rows(), 1);

    SCOPED_TRACE("markup in the city shows as text");
    const Answer page = Get(*b, "prg=Brimlak&show&type=0");
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);
    EXPECT_NE(page.body.find("<td class=\"city\">&lt;script&gt;</td>"), std::string::npos) << page.body;
    EXPECT_EQ(page.body.find("<a "), std::string::npos) << "without --web there is no game to link back to";
    const Answer json = Get(*b, "prg=Brimlak&show&type=0&format=json");
    EXPECT_NE(json.body.find("\"city\":\"\\u003cscript\\u003e\""), std::string::npos) << json.body;
    // An unknown program name gets 404, while the known one still greets normally.
    EXPECT_EQ(Get(*a, "prg=Other&show&type=0").status, 404);
    EXPECT_EQ(Get(*a, "version&prg=Brimlak").body.substr(0, 2), "OK");

    SCOPED_TRACE("the log never holds what the query carries");
    // Destroying the servers stops them and waits for them, so both logs are complete before they
    // are read.
    a.reset();
    b.reset();
    const std::string log = ReadFile(logs.Path() / "a.log") + ReadFile(logs.Path() / "b.log");
    // The log records the request kind, status and reason, but none of the submitted text, not
    // even its first 16 characters.
    EXPECT_NE(log.find(" hs 400 key"), std::string::npos) << log;
    EXPECT_EQ(log.find(inf), std::string::npos);
    EXPECT_EQ(log.find("inf="), std::string::npos);
    EXPECT_EQ(log.find(inf.substr(0, 16)), std::string::npos);
}

TEST_F(TwoServers, SigtermAnswersTheRequestsInFlightAndLosesNothing) {
    std::atomic<int> acknowledged{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 6; ++c) {
        // Each client loops greeting and submitting until stopped, or until the server stops
        // giving tokens or answers. Names are c * 100000 + i, which keeps them distinct across the
        // clients.
        clients.emplace_back([&, c] {
            for (int i = 0; !stop; ++i) {
                const std::string token = TryToken(*a);
                if (token.empty()) return;  // the server has gone
                const Answer answer = Submit(*a, EncodedSubmission(std::to_string(c * 100000 + i), "1", 'Q', token, ""));
                if (answer.body == "OK") ++acknowledged;
                // Status 0 means the connection failed, which happens once the server has closed.
                if (answer.status == 0) return;
            }
        });
    }
    // Waiting for 60 acknowledgements ensures that SIGTERM arrives while requests are in flight.
    const bool busy = WaitUntil([&] { return acknowledged >= 60; });
    if (!busy) {
        stop = true;
        for (std::thread& t : clients) t.join();
        // Clients are stopped and joined before failing, so no thread still holds references to
        // the fixture.
        FAIL() << "only " << acknowledged << " submissions acknowledged within " << kEventLimit.count() << " ms";
    }
    a->Signal(SIGTERM);
    // Exit status 0 shows an orderly stop after SIGTERM.
    EXPECT_EQ(a->Wait(), 0);
    stop = true;
    for (std::thread& t : clients) t.join();
    // Equality means every acknowledged submission was stored and nothing was stored without being
    // acknowledged.
    EXPECT_EQ(Rows(), acknowledged.load());
    EXPECT_EQ(Get(*a, "version&prg=Brimlak").status, 0) << "no longer listening";
    EXPECT_NE(ReadFile(logs.Path() / "a.log").find("grostan-server: stopped"), std::string::npos);
    EXPECT_EQ(Submit(*b, EncodedSubmission(kIvan, "2", 'Q', Token(*b), "")).body, "OK") << "the other goes on";
}

TEST_F(TwoServers, ConnectionsTheDatabaseCutAreReplacedWithoutLosingARow) {
    // Requires PostgreSQL, because only a server connection can be terminated from outside.
    if (!db.IsPostgres()) GTEST_SKIP() << "PostgreSQL only: an SQLite file has no connections to cut";
    // Tokens from b are spent at a, so both servers already hold open database connections before
    // they are cut.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Submit(*a, EncodedSubmission(kIvan, "1", 'Q', Token(*b), "")).body, "OK");
    {
        // What a database restart does to every open connection.
        pqxx::connection admin(db.Url());
        pqxx::nontransaction w(admin);
        // Terminates every other backend on this database, including those held by both servers,
        // but not the admin's own connection.
        w.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
               " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Submit(*b, EncodedSubmission(kIvan, "2", 'Q', Token(*a), "")).body, "OK");
    // Eight rows before the cut plus eight after make 16.
    EXPECT_EQ(Rows(), 16);
}

TEST_F(TwoServers, FiftyClientsFiveThousandSubmissionsMakeExactlyFiveThousandRows) {
    constexpr int kClients = 50, kEach = 100;
    std::atomic<int> ok{0}, refused{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // Odd-numbered clients use a and even-numbered ones use b, 25 clients each.
            const ServerProcess& server = c % 2 ? *a : *b;
            httplib::Client client("127.0.0.1", server.Port());
            // Keep-alive reuses one connection per client for all 200 of its requests.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30);
            for (int i = 0; i < kEach; ++i) {
                // n runs over 0 to 4999 with no repeats and serves as both name and score, so
                // every row is unique and the top 100 are 4999 down to 4900.
                const int n = c * kEach + i;
                const auto greeting = client.Get((kPath + "?version&prg=Brimlak").c_str());
                // A failed greeting leaves the token empty, so that submission is counted as
                // refused.
                const std::string token = greeting && greeting->body.size() >= 47 ? greeting->body.substr(15, 32) : "";
                const std::string inf = EncodedSubmission(std::to_string(n), std::to_string(n), 'Q', token, "");
                const auto reply = client.Get((kPath + "?hs&prg=Brimlak&inf=" + inf).c_str());
                (reply && reply->body == "OK" ? ok : refused)++;
            }
        });
    }
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(ok, kClients * kEach);
    EXPECT_EQ(refused, 0);
    const auto store = db.Open();
    EXPECT_EQ(store->CountRows(), kClients * kEach) << "none lost or doubled";
    const std::vector<server::ScoreRow> best = store->Best(100);
    ASSERT_EQ(best.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        // For i = 0 this expects 50 * 100 - 1 = 4999.
        EXPECT_EQ(best[i].score, kClients * kEach - 1 - i);
        EXPECT_EQ(best[i].name, std::to_string(kClients * kEach - 1 - i));
    }
}

// Each server keeps its rendered table in memory; a row stored through
// either, or removed in the database by hand, drops both servers' copies.
TEST_F(TwoServers, ARowStoredThroughOneServerShowsOnTheOthersKeptPageAtOnce) {
    const std::string page = "prg=Brimlak&show&type=0", json = page + "&format=json";
    for (const ServerProcess* s : {a.get(), b.get()})
        for (const std::string& form : {page, json}) ASSERT_EQ(Get(*s, form).body.find("777"), std::string::npos);
    ASSERT_EQ(Submit(*a, EncodedSubmission(kIvan, "777", 'Q', Token(*a), kTown)).body, "OK");
    EXPECT_NE(Get(*a, page).body.find("<td class=\"score\">777</td>"), std::string::npos) << "its own copy, at once";
    EXPECT_NE(Get(*a, json).body.find("\"score\":777"), std::string::npos);
    // The other server learns of it from the database: SQLite's counter at
    // its next page, PostgreSQL's notification within milliseconds.
    const auto shows = [this](const std::string& form, const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool first = true;
        for (;; first = false) {
            if (Get(*b, form).body.find(text) != std::string::npos) return first ? "at once" : "later";
            if (std::chrono::steady_clock::now() > deadline) return "never";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    const std::string stored = shows(page, "<td class=\"score\">777</td>");
    if (db.IsPostgres()) {
        EXPECT_NE(stored, "never");
    } else {
        // With SQLite, b's first fetch after the store must already show the row.
        EXPECT_EQ(stored, "at once");
    }
    EXPECT_NE(Get(*b, json).body.find("\"score\":777"), std::string::npos);

    SCOPED_TRACE("a row removed by the operator goes from both pages");
    if (db.IsPostgres()) {
        pqxx::connection c(db.Url());
        // The rows are deleted directly in the database, bypassing both servers.
        pqxx::nontransaction(c).exec("DELETE FROM scores");
    } else {
        sqlite3* c = nullptr;
        // For SQLite, db.Url() is the database file's path.
        ASSERT_EQ(sqlite3_open(db.Url().c_str(), &c), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(c, "DELETE FROM scores", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(c);
    }
    for (const ServerProcess* s : {a.get(), b.get()}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls each server until "777" is gone or 5 s have passed; the expectation below then
        // decides the result.
        while (Get(*s, page).body.find("777") != std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(Get(*s, page).body.find("777"), std::string::npos);
    }
}

TEST_F(TwoServers, HeadlessChromiumShowsTheRows) {
    const fs::path chromium = "/usr/bin/chromium";
    if (!fs::exists(chromium)) GTEST_SKIP() << "no /usr/bin/chromium: install the chromium package to run this test";
    // The second row, 12345 with 555, ranks below 777 and is expected in rank 2.
    for (const auto& [name, score] : {std::pair{kIvan, "777"}, std::pair{std::string("12345"), "555"}})
        ASSERT_EQ(Submit(*a, EncodedSubmission(name, score, 'Q', Token(*a), kTown)).body, "OK");

    TempDir profile;
    const std::string url = "http://" + b->HostPort() + "/cgi/version.pl?prg=Brimlak&show&type=0";
    const fs::path dom = logs.Path() / "dom.html";
    // --dump-dom writes the page as the browser built it into dom.html. The separate profile
    // folder and the disabled background features keep the run self-contained. The limit is 90 s.
    const int status = RunProgram({chromium.string(), "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                   "--no-first-run", "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--user-data-dir=" + profile.Path().string(), "--dump-dom", url},
                                  dom, 90000);
    ASSERT_EQ(status, 0) << ReadFile(dom);
    const std::string text = ReadFile(dom);
    EXPECT_NE(text.find("<table id=\"scores\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<td class=\"name\">" + kIvanUtf8 + "</td><td class=\"score\">777</td><td class=\"city\">" +
                        kTownUtf8 + "</td>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<td class=\"rank\">2</td><td class=\"name\">12345</td><td class=\"score\">555</td>"),
              std::string::npos);
}

// A port on 127.0.0.1 that nobody listens on.
int DeadPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

TEST(ServerProgram, BadStartsEndWithAClearMessage) {
    TempDir dir;
    const std::string deadDatabase =
        "postgresql://nobody@127.0.0.1:" + std::to_string(DeadPort()) + "/none?connect_timeout=2";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // Bad flags exit with 2 and failures at start with 1, while --help exits 0 and shows the
    // usage.
    const Case cases[] = {
        {{"--help"}, 0, "--db FILE|URL"},
        {{"--port", "http"}, 2, "--port wants a number"},
        {{"--key", "ab"}, 2, "--key wants one printable character"},
        {{"--trusted-proxy", "balancer"}, 2, "--trusted-proxy wants an IP address"},
        {{"--port", "0", "--db", (dir.Path() / "missing" / "s.sqlite").string()}, 1, "cannot open"},
        {{"--port", "0", "--db", deadDatabase}, 1, "PostgreSQL"},
    };
    for (const Case& c : cases) {
        // SERVER_BINARY is used directly here, so GROSTAN_SERVER_BINARY does not apply to these
        // runs.
        std::vector<std::string> argv = {SERVER_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const fs::path out = dir.Path() / "out.txt";
        EXPECT_EQ(RunProgram(argv, out, 10000), c.status) << c.args[0];
        EXPECT_NE(ReadFile(out).find(c.says), std::string::npos) << ReadFile(out);
    }
    SCOPED_TRACE("a port in use");
    // The first server holds the port, so a second server told to use that port must fail to
    // listen.
    const ServerProcess first((dir.Path() / "s.sqlite").string(), {}, dir.Path() / "first.log");
    const fs::path out = dir.Path() / "second.txt";
    EXPECT_EQ(RunProgram({SERVER_BINARY, "--port", std::to_string(first.Port()), "--db",
                          (dir.Path() / "s.sqlite").string()},
                         out, 10000),
              1);
    EXPECT_NE(ReadFile(out).find("cannot listen"), std::string::npos) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find("cannot listen on 127.0.0.1 port " + std::to_string(first.Port()) +
                                 ": Address already in use"),
              std::string::npos)
        << ReadFile(out);

    SCOPED_TRACE("a folder for --web that is none: refused before any database is made");
    const fs::path notMade = dir.Path() / "not-made.sqlite";
    // Exit 2 and the missing database file show that --web is checked before the database is
    // created.
    EXPECT_EQ(RunProgram({SERVER_BINARY, "--port", "0", "--db", notMade.string(), "--web",
                          (dir.Path() / "no-such-folder").string()},
                         out, 10000),
              2);
    EXPECT_NE(ReadFile(out).find("--web wants a folder"), std::string::npos) << ReadFile(out);
    EXPECT_FALSE(fs::exists(notMade));

    SCOPED_TRACE("a server that cannot listen touches no database");
    const fs::path untouched = dir.Path() / "untouched.sqlite";
    // The busy port is found before the database is opened, so no database file is created.
    EXPECT_EQ(RunProgram({SERVER_BINARY, "--port", std::to_string(first.Port()), "--db", untouched.string()}, out,
                         10000),
              1);
    EXPECT_FALSE(fs::exists(untouched));
}

// A PostgreSQL address that takes the connection and never says a word
// (a host behind a firewall that drops, a frozen database): the server says
// what it waits for, gives up at its time-out, and a signal ends the wait.
TEST(ServerProgram, ADatabaseThatNeverAnswersIsReportedAndASignalStillStops) {
    TempDir dir;
    // A listening socket that is never accepted completes TCP handshakes but never sends a byte,
    // so the server waits for a reply that does not come.
    const int silent = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 16), 0);  // the kernel takes connections; nobody ever reads them
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "postgresql://grostan@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/none";

    const fs::path waiting = dir.Path() / "waiting.txt";
    // StartProgram returns at once, so the server can be signalled while it is still waiting.
    const pid_t pid = StartProgram({SERVER_BINARY, "--port", "0", "--db", url, "--db-timeout", "60"}, waiting);
    // Polls the output every 10 ms, for at most 10 s, until the waiting message appears.
    for (int i = 0; i < 1000 && ReadFile(waiting).find("opening the PostgreSQL") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(ReadFile(waiting).find("opening the PostgreSQL (waiting 60 s at most)"), std::string::npos)
        << ReadFile(waiting);
    kill(pid, SIGTERM);
    const int status = WaitProgram(pid, 10000);
    // A process still running after 10 s is killed and reaped, so that the test does not leave it
    // behind.
    if (status == -1) {
        kill(pid, SIGKILL);
        WaitProgram(pid, 10000);
    }
    EXPECT_EQ(status, 0) << "SIGTERM ends the wait: " << ReadFile(waiting);
    EXPECT_NE(ReadFile(waiting).find("stopped before serving (SIGTERM)"), std::string::npos) << ReadFile(waiting);

    const fs::path given = dir.Path() / "given-up.txt";
    // With a 2 s database time-out, the server gives up on its own and exits with 1, well inside
    // the 30 s limit.
    EXPECT_EQ(RunProgram({SERVER_BINARY, "--port", "0", "--db", url, "--db-timeout", "2"}, given, 30000), 1);
    const std::string said = ReadFile(given);
    EXPECT_NE(said.find("grostan-server: PostgreSQL: "), std::string::npos) << said;
    EXPECT_NE(said.find("timeout expired"), std::string::npos) << said;
    // The silent listener stays open through both runs so that each connection hangs instead of
    // being refused.
    close(silent);
}

}  // namespace
}  // namespace grostan::test

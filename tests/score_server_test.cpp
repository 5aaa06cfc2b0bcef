// The score submission against a tiny HTTP server on 127.0.0.1 run by the
// test itself, the online settings file, and the URL parameter encoding.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "codec/codec.h"
#include "platform/system/http.h"
#include "links/online_settings.h"
#include "test_support.h"

namespace grostan {
namespace {

// The constructor is not explicit, so a bare string such as {"OK"} in a reply list becomes a
// status-200 reply with no extra headers.
struct ScriptedReply {
    ScriptedReply(std::string body, int status = 200, std::string headers = "", bool silent = false)
        : body(std::move(body)), status(status), headers(std::move(headers)), silent(silent) {}
    std::string body;
    int status;
    std::string headers;  // extra header lines, each ending in CR LF
    bool silent;          // accept, read, never answer
};

// Answers the scripted replies in turn on 127.0.0.1, one connection each,
// and records every request's head. It gives up by itself after a few
// seconds and stops when destroyed.
class TinyHttpServer {
public:
    // Binding port 0 lets the system choose a free loopback port, which getsockname then reads
    // back. Any failed step throws. The thread starts last, after the socket and port are ready.
    explicit TinyHttpServer(std::vector<ScriptedReply> replies) : replies_(replies.begin(), replies.end()) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listen_, 4) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("test server: cannot listen on 127.0.0.1");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Serve polls in 20 ms slices, so it sees stop_ quickly. The listening socket is closed only
    // after the thread has ended.
    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }
    int Port() const { return port_; }
    // Every request made so far: read once the server has taken in every
    // connection that reached it (the game may give up on a silent server
    // before the server has read its request).
    std::vector<std::string> Requests() {
        // Waits until no connection is queued and none is being read, then copies the list under
        // the lock. The heads recorded may be partial.
        EXPECT_TRUE(test::WaitUntil([this] { return !ConnectionWaiting() && !reading_; }))
            << "the test server still reads a request after " << test::kEventLimit.count() << " ms";
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Serving ends on stop_ or ten seconds after construction, whichever comes first.
    bool Running() const { return !stop_ && Clock::now() < deadline_; }

    // True only if poll reports input within the timeout. Both a timeout and an error give false.
    bool Readable(int fd, int timeoutMs = 20) const {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, timeoutMs) > 0;
    }

    // Asked before `reading_`: a connection leaves the queue only after
    // `reading_` is set, and `reading_` is cleared once its request is noted.
    bool ConnectionWaiting() const { return Readable(listen_, 0); }

    // Handles one connection at a time: it takes the connection, reads the head, notes it, answers
    // with the next scripted reply and closes.
    void Serve() {
        while (Running()) {
            if (!Readable(listen_)) continue;
            // Set before accept, so there is no moment when the connection has left the queue
            // while `reading_` is still false.
            reading_ = true;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) {
                reading_ = false;
                continue;
            }
            std::string head;
            // Reads until the blank line that ends the head, the 64 KiB cap, end of stream or the
            // deadline. Any request body is left unread.
            while (Running() && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                if (!Readable(fd)) continue;
                char buf[4096];
                const ssize_t n = read(fd, buf, sizeof buf);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            // Once the script runs out, every further request gets an empty 404.
            ScriptedReply reply{"", 404};
            {
                // The head is recorded even when it is incomplete, and in the order the
                // connections were taken.
                std::lock_guard lock(mutex_);
                requests_.push_back(head);
                if (!replies_.empty()) {
                    reply = replies_.front();
                    replies_.pop_front();
                }
            }
            reading_ = false;
            // A silent reply holds the connection open without answering until stop or the
            // deadline, so the client has to time out. No other connection is served meanwhile.
            if (reply.silent) {
                while (Running()) Readable(fd);
            } else {
                // Content-Length and "Connection: close" let the client find the end of the body
                // without waiting for more data.
                const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n" + reply.headers +
                                           "Content-Length: " + std::to_string(reply.body.size()) +
                                           "\r\nConnection: close\r\n\r\n" + reply.body;
                // The result of write is discarded, and a partial write is not retried.
                [[maybe_unused]] const ssize_t sent = write(fd, answer.data(), answer.size());
            }
            close(fd);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::deque<ScriptedReply> replies_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> reading_{false};  // from taking a connection until its request is noted
    // Initialized before the constructor body runs, so the thread always sees a set deadline.
    const Clock::time_point deadline_ = Clock::now() + std::chrono::seconds(10);
    std::thread thread_;
};

// A port on 127.0.0.1 that nobody listens on.
int DeadPort() {
    // The server is destroyed on return, so the port it held no longer has a listener.
    TinyHttpServer closed({});
    return closed.Port();
}

// The request target between the first two spaces of the request line. For example, "GET /a?b
// HTTP/1.1" gives "/a?b".
std::string Target(const std::string& head) {
    const size_t from = head.find(' ') + 1;
    return head.substr(from, head.find(' ', from) - from);
}

const std::string kGreeting = "/cgi/version.pl?version&prg=Brimlak";
const std::string kSubmitPrefix = "/cgi/version.pl?hs&prg=Brimlak&inf=";
const std::string kNoServer = "Can't connect to server!";

// The game on a headless host, pointed at 127.0.0.1:port only.
struct SubmitGame : test::HeadlessGame {
    // The base class supplies the game folder, so Online.cfg is written there with the given port,
    // key K and timeout.
    explicit SubmitGame(int port, long timeoutMs = 3000) {
        std::ofstream(folder.Path() / "Online.cfg")
            << "# test server\nserver=127.0.0.1:" << port << "\nkey=K\ntimeout=" << timeoutMs << "\n";
    }
};

// The payload of a submission request, decoded.
std::string Payload(const std::string& head) {
    // The target must start with the submission prefix and use only SymbolAlphabet characters
    // after it, and that part is then decoded.
    const std::string target = Target(head);
    EXPECT_EQ(target.rfind(kSubmitPrefix, 0), 0u) << target;
    const std::string inf = target.substr(kSubmitPrefix.size());
    EXPECT_EQ(inf.find_first_not_of(SymbolAlphabet), std::string::npos) << inf;
    return DecodeText(inf);
}

TEST(ScoreServer, TheTokenIsTheFifthFieldOfTheGreetingWhenABarFollowsIt) {
    struct Case {
        std::string greeting, token;
    };
    // Splitting on '|' in "OK|a|b|c|d|e" makes d the fifth field, and a bar follows it, so d is
    // the token. In "OK|a|b|c|d" nothing follows d, so the token is empty. "OKAY..." shows that a
    // leading "OK" is enough. In "OK||||\r\n" the fifth field is the CR LF with no bar after it.
    const Case cases[] = {
        {"OK|a|b|c|d|e", "d"}, {"OK|a|b|c|d", ""},    {"OK", ""},
        {"OK|a|b|c|d|", "d"},  {"OKAY|1|2|3|tok|x|y", "tok"}, {"OK||||\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.greeting);
        // The first reply answers the greeting. The body of the second is never checked.
        TinyHttpServer server({{c.greeting}, {"ignored"}});
        SubmitGame g(server.Port());
        g.form.Edit2.Text = "Ann";
        g.form.Edit1.Text = "hi";
        g.form.FScore = 1234;
        g.form.SubmitScore();

        EXPECT_TRUE(g.app.Messages().Shown().empty());
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(Target(requests[0]), kGreeting);
        std::string expected = "type=0|name=Ann|score=1234|key=K|p=" + c.token + "|add=hi|z=";
        while (expected.size() % 5) expected += '0';
        EXPECT_EQ(Payload(requests[1]), expected);
    }
}

TEST(ScoreServer, PayloadIsPaddedWithZerosToWholeSymbolGroups) {
    struct Case {
        std::string name, add;
        int32_t score;
        size_t bytes, symbols;
    };
    // Each five-byte group becomes eight symbols: 55 bytes give 11 groups and 88 symbols, and 40
    // bytes give 64. The empty case is 37 bytes before padding, so it pads to 40. The third case,
    // with a 4-byte name, a 6-byte note and "-7", is 48 bytes, so it pads to 50.
    const Case cases[] = {
        {"Player0123", "x", 12345, 55, 88},  // 52 bytes before padding
        {"", "", 0, 40, 64},                  // empty values stay empty between their keys
        {"\xC8\xE2\xE0\xED", "\xEF\xF0\xE8\xE2\xE5\xF2", -7, 50, 80},  // Windows-1251 text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TinyHttpServer server({{"OK"}, {""}});
        SubmitGame g(server.Port());
        g.form.Edit2.Text = c.name;
        g.form.Edit1.Text = c.add;
        g.form.FScore = c.score;
        g.form.SubmitScore();
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        const std::string target = Target(requests[1]);
        // Measured on the raw target, before decoding.
        EXPECT_EQ(target.size() - kSubmitPrefix.size(), c.symbols);
        const std::string payload = Payload(requests[1]);
        EXPECT_EQ(payload.size(), c.bytes);
        const std::string unpadded = "type=0|name=" + c.name + "|score=" + std::to_string(c.score) + "|key=K|p=|add=" +
                                     c.add + "|z=";
        EXPECT_EQ(payload, unpadded + std::string(c.bytes - unpadded.size(), '0'));
    }
}

TEST(ScoreServer, AFailedGreetingShowsTheMessageAndSendsNothing) {
    struct Case {
        const char* what;
        std::vector<ScriptedReply> replies;
        long timeoutMs = 3000;
    };
    // Each greeting is refused: "ok" in lower case, an empty body, a single 'O', status 500, and a
    // 302 whose Location would lead to a greeting that passes. The silent server has a 300 ms
    // timeout. In every case only the greeting reaches the server.
    const Case cases[] = {
        {"lower-case ok", {{"ok|a|b|c|d|e"}, {""}}},
        {"empty reply", {{""}, {""}}},
        {"one character", {{"O"}, {""}}},
        {"HTTP error", {{"OK|a|b|c|d|e", 500}, {""}}},
        {"redirect is not followed",
         {{"OK|a|b|c|d|e", 302, "Location: http://127.0.0.1:9/cgi/version.pl\r\n"}, {"OK|a|b|c|d|e"}}},
        {"silent server times out", {{"", 200, "", true}}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyHttpServer server(c.replies);
        SubmitGame g(server.Port(), c.timeoutMs);
        g.form.SubmitScore();
        EXPECT_EQ(g.app.Messages().Shown(), std::vector<std::string>{kNoServer});
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(Target(requests[0]), kGreeting);
    }
    SCOPED_TRACE("nobody listening");
    // Nothing listens on this port, so the connection itself fails and the same message is shown.
    SubmitGame g(DeadPort());
    g.form.SubmitScore();
    EXPECT_EQ(g.app.Messages().Shown(), std::vector<std::string>{kNoServer});
}

// No server configured (no Online.cfg, as installed), or a game that sends
// nothing by design (recorded, replayed, bot): nothing is sent, nothing said.
TEST(ScoreServer, WithoutAServerOrOfflineNothingIsSentOrShown) {
    {
        // With no Online.cfg at all, SubmitScore shows nothing.
        SCOPED_TRACE("no Online.cfg");
        test::HeadlessGame g;
        g.form.SubmitScore();
        EXPECT_TRUE(g.app.Messages().Shown().empty());
    }
    SCOPED_TRACE("an offline game with a live server configured");
    TinyHttpServer server({{"OK|a|b|c|d|e"}, {""}});
    SubmitGame g(server.Port());
    // The offline flag stops the game before any connection, so the live server sees no request at
    // all.
    g.form.ThisRun.Offline = true;
    g.form.SubmitScore();
    EXPECT_TRUE(g.app.Messages().Shown().empty());
    EXPECT_TRUE(server.Requests().empty());
}

TEST(ScoreServer, RequestsIdentifyTheClientAndASilentSubmissionIsHarmless) {
    // The submission is answered with status 500, and that failure must show nothing to the
    // player.
    TinyHttpServer server({{"OK|a|b|c|d|e"}, {"", 500}});
    SubmitGame g(server.Port());
    g.form.SubmitScore();
    EXPECT_TRUE(g.app.Messages().Shown().empty());  // the submission's own failure is silent
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Both the greeting and the submission must be GET requests with these exact headers, and a
    // Host header that includes the port.
    for (const std::string& head : requests) {
        EXPECT_EQ(head.rfind("GET ", 0), 0u);
        EXPECT_NE(head.find("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos) << head;
        EXPECT_NE(head.find("Accept: text/html, */*\r\n"), std::string::npos) << head;
        EXPECT_NE(head.find("Host: 127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << head;
    }
}

TEST(OnlineSettings, DefaultsNameNoRealHostAndBadValuesKeepThem) {
    test::GameFolder folder(false, false);
    const OnlineSettings defaults;
    // A missing Online.cfg yields the defaults, whose server and site are distinct names under
    // ".invalid".
    const OnlineSettings missing = ReadOnlineSettings();
    EXPECT_EQ(missing.server, defaults.server);
    EXPECT_NE(defaults.server.find(".invalid"), std::string::npos);
    EXPECT_NE(defaults.site.find(".invalid"), std::string::npos);
    EXPECT_NE(defaults.server, defaults.site);

    struct Case {
        std::string file;
        std::string server, site;
        char key;
        long timeoutMs;
    };
    // In the first case CR LF endings are read and the spaces around the site value are trimmed.
    // The second case's server with a path and query, site with user@, two-character key and
    // timeout of 5 all keep their defaults, as do the third case's empty server, keys "|" and " "
    // and an overflowing timeout. Comment lines, junk and unknown keys are skipped, while key=7 is
    // taken. A bracketed IPv6 host with a port is kept.
    const Case cases[] = {
        {"server=scores.example.com:8080\r\nsite = www.example.com \r\nkey=Z\r\ntimeout=2500\r\n",
         "scores.example.com:8080", "www.example.com", 'Z', 2500},
        {"server=evil.example/x?y\nsite=user@example.com\nkey=ab\ntimeout=5\n", defaults.server, defaults.site,
         defaults.key, defaults.timeoutMs},
        {"server=\nkey=|\nkey= \ntimeout=99999999999999999999\n", defaults.server, defaults.site, defaults.key,
         defaults.timeoutMs},
        {"# server=example.com\nnonsense\nport=1\nkey=7\n", defaults.server, defaults.site, '7', defaults.timeoutMs},
        {"server=[::1]:8080\n", "[::1]:8080", defaults.site, defaults.key, defaults.timeoutMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Binary mode keeps the CR LF endings of the first case as written.
        std::ofstream(folder.Path() / "Online.cfg", std::ios::binary) << c.file;
        const OnlineSettings s = ReadOnlineSettings();
        EXPECT_EQ(s.server, c.server);
        EXPECT_EQ(s.site, c.site);
        EXPECT_EQ(s.key, c.key);
        EXPECT_EQ(s.timeoutMs, c.timeoutMs);
    }
    // The file now holds the last case, which has no site line, so the site is still the
    // placeholder and no URL is built.
    EXPECT_EQ(OnlineScoreTableUrl(), "") << "no page for a placeholder site";
    // A host is a placeholder when its last label is "invalid", compared case-insensitively,
    // ignoring a port and a trailing dot, or when it is the bare word "invalid".
    for (const char* host : {"x.invalid", "X.INVALID:80", "a.b.invalid.", "invalid"})
        EXPECT_TRUE(IsPlaceholderHost(host)) << host;
    // "invalid" as a leading label, IP hosts, and a word that merely ends in "invalid" are not
    // placeholders.
    for (const char* host : {"127.0.0.1:8080", "invalid.example.com", "[::1]:80", "notinvalid"})
        EXPECT_FALSE(IsPlaceholderHost(host)) << host;
    std::ofstream(folder.Path() / "Online.cfg") << "site=games.example.org\n";
    EXPECT_EQ(OnlineScoreTableUrl(), "http://games.example.org/cgi/version.pl?prg=Brimlak&show&type=0");
}

TEST(Http, QueryBytesThatMayNotStandAsTheyAreArePercentEncoded) {
    struct Case {
        std::string url, encoded;
    };
    // Only the part after '?' is encoded. '&' and '=' stay as they are, while space, %, #, ", <,
    // >, |, CR, LF and bytes above 0x7F become uppercase %XX. A space in the path is left alone.
    const Case cases[] = {
        {"http://h/cgi/version.pl?version&prg=Brimlak", "http://h/cgi/version.pl?version&prg=Brimlak"},
        {"http://h/p?a=b c&d=%#\"<>", "http://h/p?a=b%20c&d=%25%23%22%3C%3E"},
        {"http://h/p?n=\xC0\xFF|x\r\n", "http://h/p?n=%C0%FF%7Cx%0D%0A"},
        {"http://h/a b", "http://h/a b"},  // only the query is touched
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeUrlParams(c.url), c.encoded);
}

TEST(Http, OnlyPlainHttpIsSpoken) {
    // Each of these schemes throws HttpError.
    THttpClient http({500, 500, 1024});
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/"})
        EXPECT_THROW(http.Get(url), HttpError) << url;
}

TEST(Http, AReplyOverTheSizeLimitIsAnError) {
    // With these limits, the 2000-byte body is refused and the 1000-byte body is returned whole.
    // The first error does not spoil the next Get on the same client.
    TinyHttpServer server({{std::string(2000, 'x')}, {std::string(1000, 'y')}});
    THttpClient http({2000, 3000, 1024});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    EXPECT_THROW(http.Get(url), HttpError);
    EXPECT_EQ(http.Get(url), std::string(1000, 'y'));
}

}  // namespace
}  // namespace grostan

// The server's rules without the network: what a submission must look like,
// escaping, tokens, the rate limit, the command line, and the service on a
// real SQLite store in virtual time.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "codec/codec.h"
#include "links/online_settings.h"
#include "server/client_address.h"
#include "server/connection_table.h"
#include "server/options.h"
#include "server/pages.h"
#include "server/rate_limiter.h"
#include "server/score_service.h"
#include "server/submission.h"
#include "server/tokens.h"
#include "server_fixture.h"
#include "test_support.h"

namespace grostan::server {
namespace {

using test::EncodedSubmission;

// Thirty-two lower-case hex digits, the form IsToken accepts. No service issued it, so the
// CheckSubmission cases show that the check judges only a token's form; the upper-case copy of the
// same digits is refused.
const std::string kToken = "0123456789abcdef0123456789abcdef";
const std::string kIvan = "\xE8\xE2\xE0\xED";  // "иван" in Windows-1251

// A payload of our own, padded with '0' like the game's but free in its fields.
std::string Encoded(std::string payload) {
    while (payload.size() % 5 != 0) payload += '0';
    // The payload reaches EncodeText as a multiple of five characters: a 23-character payload, for
    // one, gets two '0's to make 25.
    return EncodeText(payload);
}

// Each case expects the word CheckSubmission puts in refusal, or an empty one when it accepts. The
// words run from decoding ("codec") and layout ("format") to the type, key, token, name, score and
// add fields. The accepted cases show that a name takes digits and lower-case letters of either
// alphabet, and that add may hold markup, which the page test shows escaped on output.
TEST(ServerSubmission, AcceptsWhatTheGameSendsAndNamesTheFirstFault) {
    struct Case {
        const char* what;
        std::string inf;
        std::string refusal;
    };
    // The rules are the submission key and the score cap. With 'Q' and 1,000,000, a score of
    // "1000000" passes, while "1000001" is refused as "score", as is any digit string past 64
    // bits.
    const SubmissionRules rules{'Q', 1'000'000};
    // The reference submission. Two codec cases are cut from it: its first 15 symbols plus a
    // foreign one, and all but its last symbol. Its decoded fields are checked after the loop.
    const std::string good = EncodedSubmission(kIvan, "4321", 'Q', kToken, "moscow");
    const Case cases[] = {
        {"the game's own", good, ""},
        {"digits, highest score, empty add", EncodedSubmission("0123456789", "1000000", 'Q', kToken, ""), ""},
        {"every Cyrillic letter the game types", EncodedSubmission("\xE0\xEF\xF9\xFD\xFF", "0", 'Q', kToken, "<b>"),
         ""},
        {"empty", "", "codec"},
        {"a symbol outside the table", good.substr(0, 15) + "a", "codec"},
        {"not whole groups of eight symbols", good.substr(0, good.size() - 1), "codec"},
        {"too long", std::string(kMaxInfSymbols + 8, 'K'), "codec"},
        {"noise", std::string(64, '7'), "format"},
        {"fields out of order", Encoded("type=0|score=1|name=x|key=Q|p=" + kToken + "|add=|z="), "format"},
        {"a field too many", Encoded("type=0|name=" + kIvan + "|score=1|key=Q|p=" + kToken + "|add=|x=|z="),
         "format"},
        {"padding other than zeros", Encoded("type=0|name=" + kIvan + "|score=1|key=Q|p=" + kToken + "|add=|z=11111"),
         "format"},
        {"another table", Encoded("type=1|name=" + kIvan + "|score=1|key=Q|p=" + kToken + "|add=|z="), "type"},
        {"wrong key", EncodedSubmission(kIvan, "1", 'Z', kToken, ""), "key"},
        {"two key characters", Encoded("type=0|name=" + kIvan + "|score=1|key=QQ|p=" + kToken + "|add=|z="), "key"},
        {"no token", EncodedSubmission(kIvan, "1", 'Q', "", ""), "token"},
        {"token not from us", EncodedSubmission(kIvan, "1", 'Q', "0123456789ABCDEF0123456789ABCDEF", ""), "token"},
        {"empty name", EncodedSubmission("", "1", 'Q', kToken, ""), "name"},
        {"11-character name", EncodedSubmission("01234567890", "1", 'Q', kToken, ""), "name"},
        {"Latin name, whatever the player's language", EncodedSubmission("ivan", "1", 'Q', kToken, ""), ""},
        {"both alphabets and digits", EncodedSubmission("tom\xF2\xEE\xEC" "7", "1", 'Q', kToken, ""), ""},
        {"upper-case Latin name", EncodedSubmission("Ivan", "1", 'Q', kToken, ""), "name"},
        {"upper-case Cyrillic name", EncodedSubmission("\xC8\xE2\xE0\xED", "1", 'Q', kToken, ""), "name"},
        {"markup in the name", EncodedSubmission("<script>", "1", 'Q', kToken, ""), "name"},
        {"negative score", EncodedSubmission(kIvan, "-5", 'Q', kToken, ""), "score"},
        {"signed score", EncodedSubmission(kIvan, "+5", 'Q', kToken, ""), "score"},
        {"empty score", EncodedSubmission(kIvan, "", 'Q', kToken, ""), "score"},
        {"score over the cap", EncodedSubmission(kIvan, "1000001", 'Q', kToken, ""), "score"},
        {"score past 64 bits", EncodedSubmission(kIvan, "99999999999999999999", 'Q', kToken, ""), "score"},
        {"11-character add", EncodedSubmission(kIvan, "1", 'Q', kToken, "01234567890"), "add"},
        {"control character in add", EncodedSubmission(kIvan, "1", 'Q', kToken, "a\nb"), "add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckedSubmission checked = CheckSubmission(c.inf, rules);
        // Only the refusal is compared here; the fields of an accepted submission are checked
        // once, on good.
        EXPECT_EQ(checked.refusal, c.refusal);
    }
    // On acceptance, name, add and token come back as sent and the score as a number: "4321"
    // becomes 4321.
    const Submission s = CheckSubmission(good, rules).submission;
    EXPECT_EQ(s.name, kIvan);
    EXPECT_EQ(s.score, 4321);
    EXPECT_EQ(s.add, "moscow");
    EXPECT_EQ(s.token, kToken);
}

TEST(ServerPages, StoredTextIsEscapedOnTheWayOut) {
    struct Case {
        std::string text, html, json;
    };
    const Case cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
         "\\u003cscript\\u003ealert(1)\\u003c/script\\u003e"},
        {"a\"b'c&d", "a&quot;b&#39;c&amp;d", "a\\\"b'c\\u0026d"},
        {"back\\slash\n\t\x01", "back\\slash\n\t\x01", "back\\\\slash\\u000a\\u0009\\u0001"},
        {"\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeHtml(c.text), c.html);
        EXPECT_EQ(EscapeJson(c.text), c.json);
    }
    // A ScoreRow holds name, score, add, a time in seconds and the client's address. Both text
    // fields carry markup here to show that the page escapes each of them.
    const std::vector<ScoreRow> rows = {{"<img src=x onerror=alert(1)>", 10, "</td><td>", 1'700'000'000, "1.2.3.4"}};
    const std::string page = ScoreTablePage(rows);
    // The raw tag and the raw cell-closing text are both absent, the escaped name is present, the
    // time appears as a calendar date, and the address is nowhere on the page.
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("</td><td>\n"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(page.find("2023-11-14"), std::string::npos);
    EXPECT_EQ(page.find("1.2.3.4"), std::string::npos) << "addresses stay private";
    // Beside the game the table links back to it; alone, it links nowhere.
    EXPECT_EQ(page.find("<a "), std::string::npos);
    // Given a language and the link "/", the page carries the link back with its fixed id, whether
    // the table has rows or is empty.
    for (const auto& shown : {rows, std::vector<ScoreRow>{}})
        EXPECT_NE(ScoreTablePage(shown, Language::kRussian, "/").find("<a id=\"game\" href=\"/\">Играть в Гростан</a>"), std::string::npos);
    // Each JSON row gets a rank counting from 1, add under "city", and the time as a date. The
    // address is left out, and the output ends in a newline.
    EXPECT_EQ(ScoreTableJson(rows),
              "{\"scores\":[{\"rank\":1,\"name\":\"\\u003cimg src=x onerror=alert(1)\\u003e\",\"score\":10,"
              "\"city\":\"\\u003c/td\\u003e\\u003ctd\\u003e\",\"date\":\"2023-11-14\"}]}\n");
}

// Two thousand tokens in a row are all well-formed and all distinct. The refused strings are
// empty, too short, holding one non-hex letter, and one character too long.
TEST(ServerTokens, AreFreshHexOf128Bits) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string token = NewToken();
        EXPECT_TRUE(IsToken(token)) << token;
        EXPECT_TRUE(seen.insert(token).second) << "repeated " << token;
    }
    for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdeg", "0123456789abcdef0123456789abcdef0"})
        EXPECT_FALSE(IsToken(bad)) << bad;
}

// RateLimiter(n) lets each address spend n submissions at once and gives one back every 60,000/n
// ms, never holding more than n. With n = 3 that is one per 20,000 ms, so 19,000 ms after the
// bucket ran dry gives nothing and 20,000 ms gives exactly one. Times are in milliseconds.
TEST(ServerRateLimit, EachAddressGetsItsShareOfAMinute) {
    RateLimiter limit(3);
    const int64_t t0 = 1'000'000;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("10.0.0.1", t0)) << i;
    EXPECT_FALSE(limit.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limit.Allow("10.0.0.2", t0)) << "another address has its own bucket";
    EXPECT_FALSE(limit.Allow("10.0.0.1", t0 + 19'000)) << "a third of a minute brings back one";
    EXPECT_TRUE(limit.Allow("10.0.0.1", t0 + 20'000));
    EXPECT_FALSE(limit.Allow("10.0.0.1", t0 + 20'000));
    // Ten minutes on, the bucket holds three again, not thirty.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("10.0.0.1", t0 + 10 * 60'000)) << "never more than full";
    EXPECT_FALSE(limit.Allow("10.0.0.1", t0 + 10 * 60'000));
    // A time earlier than the last one seen refills nothing, so the bucket emptied just above
    // stays empty.
    EXPECT_FALSE(limit.Allow("10.0.0.1", t0 - 60'000)) << "a clock going back gives nothing";

    // A limit of zero turns limiting off.
    RateLimiter unlimited(0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(unlimited.Allow("10.0.0.1", t0));

    RateLimiter crowd(1);
    // Thirty thousand distinct addresses are each allowed once at the same instant. The first of
    // them still has its spent bucket afterwards, so a crowd of new addresses does not free an
    // earlier one.
    for (int i = 0; i < 30000; ++i) crowd.Allow("10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256), t0);
    EXPECT_FALSE(crowd.Allow("10.1.0.0", t0)) << "recent addresses are remembered";
}

TEST(ServerOptions, CommandLine) {
    const ServerOptions defaults = ParseOptions({});
    EXPECT_EQ(defaults.port, 8080);
    EXPECT_EQ(defaults.bind, "127.0.0.1");
    EXPECT_EQ(defaults.db, "scores.sqlite");
    EXPECT_EQ(defaults.key, OnlineSettings{}.key) << "the game's own default";
    EXPECT_EQ(defaults.rate, 10);

    const ServerOptions set = ParseOptions({"--port", "0", "--db", "postgresql://u@h/d", "--key", "Z", "--rate", "0",
                                            "--bind", "::1", "--workers", "3", "--max-score", "99"});
    EXPECT_EQ(set.port, 0);
    EXPECT_EQ(set.db, "postgresql://u@h/d");
    EXPECT_TRUE(IsPostgresUrl(set.db));
    EXPECT_FALSE(IsPostgresUrl("postgresql.sqlite"));
    EXPECT_EQ(set.key, 'Z');
    EXPECT_EQ(set.rate, 0);
    EXPECT_EQ(set.bind, "::1");
    EXPECT_EQ(set.workers, 3);
    EXPECT_EQ(set.maxScore, 99);
    EXPECT_TRUE(ParseOptions({"--help"}).help);

    // Each line throws std::invalid_argument: a flag without its value, a port that is not a
    // number from 0 to 65535, a key that is not one character or is '|' or a space, a negative
    // rate, zero workers, an empty database, an unknown flag and a stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--port"}, {"--port", "x"}, {"--port", "65536"}, {"--port", "-1"}, {"--key", "|"}, {"--key", "ab"},
        {"--key", " "}, {"--rate", "-1"}, {"--workers", "0"}, {"--db", ""}, {"--frobnicate", "1"}, {"stray"},
    };
    // args[0] is printed because some of these lines have no second word.
    for (const auto& args : bad) EXPECT_THROW(ParseOptions(args), std::invalid_argument) << args[0];
}

// --trusted-proxy values are collected in order, and an IPv4-mapped IPv6 address is stored as
// plain IPv4. Host names and address blocks are refused. So is zero for the per-address limit and
// for the request, database and stop timeouts, while a minimum rate of zero is allowed.
TEST(ServerOptions, LimitsAndTrustedProxies) {
    const ServerOptions defaults = ParseOptions({});
    EXPECT_TRUE(defaults.trustedProxies.empty());
    const ServerOptions set =
        ParseOptions({"--trusted-proxy", "10.0.0.2", "--trusted-proxy", "::ffff:10.0.0.3", "--max-connections", "100",
                       "--max-per-address", "5", "--request-timeout", "4", "--idle-timeout", "2", "--db-timeout", "3",
                       "--stop-timeout", "7", "--min-rate", "0"});
    EXPECT_EQ(set.trustedProxies, (std::vector<std::string>{"10.0.0.2", "10.0.0.3"}));
    EXPECT_EQ(set.maxConnections, 100);
    EXPECT_EQ(set.maxPerAddress, 5);
    EXPECT_EQ(set.requestTimeout, 4);
    EXPECT_EQ(set.idleTimeout, 2);
    EXPECT_EQ(set.dbTimeout, 3);
    EXPECT_EQ(set.stopTimeout, 7);
    EXPECT_EQ(set.minRate, 0);
    EXPECT_EQ(defaults.dbTimeout, 5);
    EXPECT_EQ(defaults.stopTimeout, 20) << "below the systemd unit's TimeoutStopSec=30";
    EXPECT_EQ(defaults.minRate, 8) << "a quarter of a 256 kbit/s link";
    const std::vector<std::vector<std::string>> bad = {
        {"--trusted-proxy", "balancer.example"}, {"--trusted-proxy", "10.0.0.0/8"}, {"--max-per-address", "0"},
        {"--request-timeout", "0"}, {"--max-connections", "x"}, {"--db-timeout", "0"}, {"--stop-timeout", "0"},
        {"--min-rate", "-1"},
    };
    // Every line here has a value, so args[1] names the one that failed.
    for (const auto& args : bad) EXPECT_THROW(ParseOptions(args), std::invalid_argument) << args[1];
}

// Client reads the forwarded-for list only when the peer is one of the listed proxies. It then
// takes the rightmost address that is not itself listed, ignoring the claims to its left. It falls
// back to the peer when the header is empty or any element fails to parse, and to the leftmost
// address when every element is listed. Brackets and the IPv4-mapped prefix are removed, so the
// answer is a plain address.
TEST(ServerClientAddress, ATrustedProxyNamesTheClientNoOneElseDoes) {
    const TrustedProxies trusted({"10.0.0.2", "10.0.0.3", "::1"});
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    const Case cases[] = {
        {"203.0.113.5", "198.51.100.1", "203.0.113.5"},             // not a balancer: the header is ignored
        {"10.0.0.2", "198.51.100.1", "198.51.100.1"},
        {"10.0.0.2", "", "10.0.0.2"},                               // nothing said: the balancer itself
        {"10.0.0.2", "1.1.1.1, 198.51.100.1", "198.51.100.1"},      // the left part is the client's own claim
        {"10.0.0.2", "198.51.100.1, 10.0.0.3", "198.51.100.1"},     // through two balancers of ours
        {"10.0.0.2", "198.51.100.1,garbage", "10.0.0.2"},           // garbage: the one who wrote it
        {"10.0.0.2", "198.51.100.1 ,  ::ffff:192.0.2.7 ", "192.0.2.7"},
        {"::1", "[2001:db8::1]", "2001:db8::1"},
        {"10.0.0.2", "10.0.0.3", "10.0.0.3"},                       // only balancers: the first of them
    };
    for (const Case& c : cases) EXPECT_EQ(trusted.Client(c.peer, c.forwardedFor), c.client) << c.peer << " " << c.forwardedFor;
    // AddressBlock leaves an IPv4 address whole and turns an IPv6 one into its /64 in short form.
    // The first four groups of 2001:db8:1:2:3:4:5:6 give 2001:db8:1:2::/64, and ::1 gives ::/64.
    EXPECT_EQ(AddressBlock("203.0.113.5"), "203.0.113.5");
    EXPECT_EQ(AddressBlock("2001:db8:1:2:3:4:5:6"), "2001:db8:1:2::/64");
    EXPECT_EQ(AddressBlock("2001:db8:1:2::"), "2001:db8:1:2::/64");
    EXPECT_EQ(AddressBlock("::1"), "::/64");
    // NormalAddress trims spaces and unwraps the mapped form. It returns an empty string for
    // anything not written as a full numeric address, such as the short IPv4 form or a host name.
    EXPECT_EQ(NormalAddress(" 127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(NormalAddress("::FFFF:127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(NormalAddress("127.1"), "");
    EXPECT_EQ(NormalAddress("localhost"), "");
}

// The limits are five connections in all, two per address, and 10,000 ms a connection may wait for
// its request, counted from Opened or from its last Answered. The keys array only gives each
// connection a distinct pointer. In Opened, the number after the address is the socket passed to
// the cut callback and the last is the time in ms. Admit only answers whether a newcomer may
// enter: Opened takes the place and Closed gives it back.
TEST(ServerConnections, BudgetsPerAddressAndInTotalAndADeadlineForEachRequest) {
    ConnectionTable table({5, 2, 10'000}, TrustedProxies({"10.0.0.9"}));
    int keys[8];
    std::vector<int> cut;
    const auto record = [&cut](int fd) { cut.push_back(fd); };
    std::string example, reclaimed;
    const auto admit = [&](const std::string& peer) { return table.Admit(peer, record, reclaimed); };
    using R = ConnectionTable::Refusal;

    EXPECT_EQ(admit("10.0.0.1"), R::kNone);
    table.Opened(&keys[0], "10.0.0.1", 100, 0);
    table.Opened(&keys[1], "10.0.0.1", 101, 0);
    // Two connections from one address use up its budget of two, so a third is refused by address
    // while another address still fits.
    EXPECT_EQ(admit("10.0.0.1"), R::kAddress);
    EXPECT_EQ(admit("10.0.0.2"), R::kNone);
    // Three connections from the listed proxy bring the table to five with no per-address refusal.
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(admit("10.0.0.9"), R::kNone) << "a trusted proxy has no per-address budget";
        table.Opened(&keys[i], "10.0.0.9", 100 + i, 1000);
    }
    table.Closed(&keys[1]);
    EXPECT_EQ(admit("10.0.0.1"), R::kNone) << "a closed connection frees its place";
    EXPECT_TRUE(cut.empty()) << "with room left, nobody is closed for a newcomer";

    table.RequestIn(&keys[2]);  // being answered: never cut
    table.Answered(&keys[3], 5000);  // its next request's time starts again
    // keys[0], opened at 0, is due at 10,000, so 9,999 cuts nothing and 10,000 cuts socket 100.
    // keys[4], opened at 1,000, goes at 11,000. keys[3], answered at 5,000, is not due until
    // 15,000, and keys[2] is not timed while it is answered.
    EXPECT_EQ(table.CutLate(9999, record, example), 0u);
    EXPECT_EQ(table.CutLate(10'000, record, example), 1u);
    EXPECT_EQ(cut, std::vector<int>{100});
    EXPECT_EQ(example, "10.0.0.1");
    EXPECT_EQ(table.CutReason(&keys[0]), ConnectionTable::Reason::kLate);
    // Socket 100 is not cut again, though it stays in the table until Closed.
    EXPECT_EQ(table.CutLate(11'000, record, example), 1u) << "each connection is cut once";
    EXPECT_EQ(cut, (std::vector<int>{100, 104}));
    EXPECT_EQ(table.Answering(), 1u);

    SCOPED_TRACE("on stopping, everything but the request being answered is cut");
    // CutWaiting cuts each connection that is neither cut already nor being answered, here only
    // socket 103.
    EXPECT_EQ(table.CutWaiting(record), 1u);
    EXPECT_EQ(cut, (std::vector<int>{100, 104, 103}));
    table.Answered(&keys[2], 12'000);
    EXPECT_EQ(table.Answering(), 0u);
    // Cut connections still count as open until Closed, so four remain: keys[0], keys[2], keys[3]
    // and keys[4].
    EXPECT_EQ(table.Open(), 4u);
}

TEST(ServerConnections, AnIPv6ClientIsCountedByItsSlash64) {
    // Two connections from one /64 fill its budget of two, so any other address in that /64 is
    // refused and one in the next /64 is not. The listed proxy is matched by its full address, not
    // its block. Closing one connection frees the place for the whole /64.
    ConnectionTable table({100, 2, 10'000}, TrustedProxies({"2001:db8:1:2::99"}));
    int keys[3];
    const ConnectionTable::Cut none = [](int) {};
    std::string reclaimed;
    table.Opened(&keys[0], "2001:db8:1:2::1", 100, 0);
    table.Opened(&keys[1], "2001:db8:1:2:ffff:ffff:ffff:9", 101, 0);
    using R = ConnectionTable::Refusal;
    EXPECT_EQ(table.Admit("2001:db8:1:2::abcd", none, reclaimed), R::kAddress) << "another address of the same /64";
    EXPECT_EQ(table.Admit("2001:db8:1:3::1", none, reclaimed), R::kNone);
    EXPECT_EQ(table.Admit("2001:db8:1:2::99", none, reclaimed), R::kNone) << "a trusted proxy, by its own address";
    table.Closed(&keys[1]);
    EXPECT_EQ(table.Admit("2001:db8:1:2::abcd", none, reclaimed), R::kNone);
}

// As a web server reclaims idle keep-alive connections: idle sockets from
// many addresses cannot lock a new visitor out.
TEST(ServerConnections, AFullTableMakesRoomByClosingTheConnectionThatWaitedLongest) {
    // The table has three places in all and a per-address budget too large to matter. When the
    // table is full, Admit cuts the connection that has waited longest since Opened or Answered,
    // through the callback. It names that connection's address in reclaimed and marks it
    // kReclaimed; a connection being answered is never chosen.
    ConnectionTable table({3, 64, 10'000}, {});
    int keys[8];
    std::vector<int> cut;
    const auto record = [&cut](int fd) { cut.push_back(fd); };
    std::string reclaimed;
    using R = ConnectionTable::Refusal;
    table.Opened(&keys[0], "10.0.0.1", 100, 0);
    table.Opened(&keys[1], "10.0.0.2", 101, 10);
    table.Opened(&keys[2], "10.0.0.3", 102, 20);
    table.RequestIn(&keys[0]);  // being answered: never taken

    // keys[0] is answering, so keys[1], waiting since 10, goes first and then keys[2], since 20.
    // Once keys[0] is answered at 50, keys[3], since 30, is the oldest waiting connection and goes
    // next.
    EXPECT_EQ(table.Admit("10.0.0.4", record, reclaimed), R::kNone);
    EXPECT_EQ(reclaimed, "10.0.0.2");
    EXPECT_EQ(table.CutReason(&keys[1]), ConnectionTable::Reason::kReclaimed);
    table.Opened(&keys[3], "10.0.0.4", 103, 30);
    EXPECT_EQ(table.Admit("10.0.0.5", record, reclaimed), R::kNone);
    EXPECT_EQ(reclaimed, "10.0.0.3");
    table.Opened(&keys[4], "10.0.0.5", 104, 40);
    table.Answered(&keys[0], 50);  // waiting again, but since later than the others
    EXPECT_EQ(table.Admit("10.0.0.6", record, reclaimed), R::kNone);
    EXPECT_EQ(reclaimed, "10.0.0.4");
    EXPECT_EQ(cut, (std::vector<int>{101, 102, 103}));

    SCOPED_TRACE("the cut ones close; with every place busy answering, a newcomer is refused");
    for (const int i : {1, 2, 3}) table.Closed(&keys[i]);
    table.Opened(&keys[5], "10.0.0.6", 105, 60);
    for (const int i : {0, 4, 5}) table.RequestIn(&keys[i]);
    reclaimed.clear();
    // With the cut ones closed and all three places answering, nothing can be reclaimed: Admit
    // refuses with kTotal and reclaimed stays empty.
    EXPECT_EQ(table.Admit("10.0.0.7", record, reclaimed), R::kTotal);
    EXPECT_EQ(reclaimed, "");
    EXPECT_EQ(cut.size(), 3u);

    SCOPED_TRACE("no more than a bounded number of closing connections beyond the total");
    // There is one place, and none of the cut connections is ever Closed. Each newcomer is
    // admitted by cutting the one before it, until kReclaimSlack of them are cut but not yet
    // closed; then Admit refuses. The count is that slack plus the connection that took the free
    // place.
    ConnectionTable one({1, 1000, 10'000}, {});
    std::vector<int> many(200);
    size_t admitted = 0;
    for (int i = 0; i < 200 && one.Admit("10.0.0.1", record, reclaimed) == R::kNone; ++i, ++admitted)
        one.Opened(&many[static_cast<size_t>(i)], "10.0.0.1", 200 + i, i);
    EXPECT_EQ(admitted, ConnectionTable::kReclaimSlack + 1);
}

// Here a client that takes no bytes for 5,000 ms is stalled, and one that takes fewer than 1,000
// bytes a second over a 10,000 ms window is slow. Progress reports how many bytes a socket's
// client has taken so far, or nullopt when that is unknown, and looks counts how often CutSlow
// asks.
TEST(ServerConnections, AnAnswerItsClientStopsTakingOrTakesTooSlowlyIsCut) {
    ConnectionLimits limits;
    limits.idleMs = 5'000;
    limits.minBytesPerSecond = 1000;
    limits.rateWindowMs = 10'000;
    ConnectionTable table(limits, {});
    // operator[] on a socket not yet set yields nullopt.
    std::map<int, std::optional<uint64_t>> taken;  // by socket
    int looks = 0;
    const ConnectionTable::Progress progress = [&](int fd) {
        ++looks;
        return taken[fd];
    };
    std::vector<int> cut;
    const auto record = [&cut](int fd) { cut.push_back(fd); };
    int keys[5];
    for (int i = 0; i < 5; ++i) {
        table.Opened(&keys[i], "10.0.0." + std::to_string(i + 1), 100 + i, 0);
        table.RequestIn(&keys[i]);
        taken[100 + i] = 0;
    }
    taken[103] = std::nullopt;  // the kernel does not say
    // Only a connection that is Sending and not yet Answered is watched: keys[2] never starts
    // sending here, and keys[4] finishes its answer at 500.
    for (const int i : {0, 1, 3}) table.Sending(&keys[i], 0);  // keys[2] is still being worked on
    table.Sending(&keys[4], 0);
    table.Answered(&keys[4], 500);  // a short answer
    EXPECT_EQ(table.CutSlow(999, progress, record).count, 0u);
    EXPECT_EQ(looks, 0) << "no answer is looked at in its first second";

    // Measured from the first look on, over whole windows.
    EXPECT_EQ(table.CutSlow(1000, progress, record).count, 0u);
    // The first look, at 1,000, reaches keys[0], keys[1] and keys[3] and starts their first window
    // at 0 bytes.
    EXPECT_EQ(looks, 3);
    // The window from 1,000 to 11,000 asks for 1,000 B/s x 10 s = 10,000 bytes. Socket 100 has
    // exactly that and stays; socket 101 has one byte less and is cut when the window closes at
    // 11,000.
    taken[100] = 10'000;  // exactly the least rate
    taken[101] = 9'999;
    EXPECT_EQ(table.CutSlow(10'999, progress, record).count, 0u) << "the window is not over";
    ConnectionTable::Cuts cuts = table.CutSlow(11'000, progress, record);
    EXPECT_EQ(cuts.count, 1u);
    EXPECT_EQ(cut, std::vector<int>{101});
    EXPECT_EQ(cuts.example, "10.0.0.2");
    EXPECT_EQ(cuts.why, ConnectionTable::Reason::kSlow);
    EXPECT_EQ(table.CutReason(&keys[1]), ConnectionTable::Reason::kSlow);

    SCOPED_TRACE("each window on its own: a slowdown after a fast start is cut too");
    // The next window runs from 11,000 to 21,000 and counts from the 10,000 bytes already seen. So
    // 14,999 is only 4,999 new bytes, and socket 100 is cut.
    taken[100] = 14'999;
    EXPECT_EQ(table.CutSlow(21'000, progress, record).count, 1u);
    EXPECT_EQ(cut, (std::vector<int>{101, 100}));

    SCOPED_TRACE("answered, the rate no longer counts; unknown progress is never cut");
    // keys[2] starts sending at 21,000 and is answered at 25,000, with no look in between, so it
    // is never measured. keys[3] keeps reporting nullopt and is not cut.
    table.Sending(&keys[2], 21'000);
    table.Answered(&keys[2], 25'000);
    EXPECT_EQ(table.CutSlow(60'000, progress, record).count, 0u);
    EXPECT_EQ(table.CutSlow(90'000, progress, record).count, 0u);
    EXPECT_EQ(cut.size(), 2u);

    SCOPED_TRACE("a client that takes nothing for the idle time is cut, whatever the window");
    int more[2];
    for (int i = 0; i < 2; ++i) {
        // Two more answers start at 100,000, and the look at 101,000 records 50,000 bytes for
        // each. Socket 201 then moves on and socket 200 does not. At 106,000, 5,000 ms after that
        // look, socket 200 is cut as kStalled, though its 10,000 ms window is far from over.
        table.Opened(&more[i], "10.0.1." + std::to_string(i + 1), 200 + i, 100'000);
        table.RequestIn(&more[i]);
        table.Sending(&more[i], 100'000);
        taken[200 + i] = 50'000;
    }
    EXPECT_EQ(table.CutSlow(101'000, progress, record).count, 0u);  // the first look
    taken[201] = 60'000;
    EXPECT_EQ(table.CutSlow(105'999, progress, record).count, 0u);
    cuts = table.CutSlow(106'000, progress, record);
    EXPECT_EQ(cuts.count, 1u);
    EXPECT_EQ(cuts.why, ConnectionTable::Reason::kStalled);
    EXPECT_EQ(cut.back(), 200);
}

// The service on a real store of the current backend, with a clock the test moves.
struct ServiceFixture {
    // Members are built in declaration order: db first, then store opened at db.Url(), then
    // service on *store. Moving a member above the one it uses would use that member before it is
    // built.
    test::TestDatabase db;
    std::unique_ptr<ScoreStore> store = OpenScoreStore(db.Url(), 2);
    // The clock lambda reads nowMs, so a test moves time by changing it; the value is in
    // milliseconds.
    int64_t nowMs = 1'700'000'000'000;
    // The service gets the submission rules ('Q', score cap 1,000,000) and a rate of 5 submissions
    // a minute per address.
    ScoreService service{*store, {{'Q', 1'000'000}, 5}, [this] { return nowMs; }};

    Reply Get(const QueryParams& query, const std::string& address = "127.0.0.1") {
        return service.Handle(query, address);
    }
    std::string Token(const std::string& address = "127.0.0.1") {
        // The greeting body starts with the fixed 15-character "OK|1|grostan|0|" and the
        // 32-character token follows, hence substr(15, 32).
        const Reply greeting = Get({{"version", ""}, {"prg", "Brimlak"}}, address);
        EXPECT_EQ(greeting.status, 200);
        EXPECT_EQ(greeting.body.rfind("OK|1|grostan|0|", 0), 0u) << greeting.body;
        return greeting.body.substr(15, 32);
    }
    // A submission is an "hs" request carrying the encoded text as inf.
    Reply Submit(const std::string& inf, const std::string& address = "127.0.0.1") {
        return Get({{"hs", ""}, {"prg", "Brimlak"}, {"inf", inf}}, address);
    }
};

// The first accepted submission spends the token, so a replay gets 400 and "token". A token issued
// before the clock moves on by its lifetime plus a second is refused, and only the two accepted
// submissions reach the store.
TEST(ServerService, ATokenIsGoodOnceAndOnlyWithinItsLifetime) {
    ServiceFixture f;
    const std::string token = f.Token();
    EXPECT_TRUE(IsToken(token));
    const std::string inf = EncodedSubmission(kIvan, "10", 'Q', token, "");
    EXPECT_EQ(f.Submit(inf).body, "OK");
    const Reply replay = f.Submit(inf);
    EXPECT_EQ(replay.body, "token");
    EXPECT_EQ(replay.status, 400);

    const std::string late = f.Token();
    f.nowMs += kTokenLifetimeSeconds * 1000;
    const std::string timely = f.Token();
    EXPECT_EQ(f.Submit(EncodedSubmission(kIvan, "11", 'Q', timely, "")).body, "OK") << "at the very end";
    f.nowMs += 1000;
    EXPECT_EQ(f.Submit(EncodedSubmission(kIvan, "12", 'Q', late, "")).body, "token") << "expired";
    EXPECT_EQ(f.store->CountRows(), 2);
}

// A refused submission does not spend its token. After refusals for key, name and codec, the same
// token still stores a row, and nothing was stored before it.
TEST(ServerService, RefusedSubmissionsStoreNothingAndKeepTheirToken) {
    ServiceFixture f;
    const std::string token = f.Token();
    EXPECT_EQ(f.Submit(EncodedSubmission(kIvan, "10", 'Z', token, "")).body, "key");
    EXPECT_EQ(f.Submit(EncodedSubmission("01234567890", "10", 'Q', token, "")).body, "name");
    EXPECT_EQ(f.Submit("").body, "codec");
    EXPECT_EQ(f.store->CountRows(), 0);
    EXPECT_EQ(f.Submit(EncodedSubmission(kIvan, "10", 'Q', token, "")).body, "OK");
    EXPECT_EQ(f.store->CountRows(), 1);
}

// prg must be "Brimlak", else the reply is 404 "product". Exactly one of version, show and hs must
// be given, else 400 "request". show takes type 0 or none, and format json or none; hs without inf
// fails decoding. outcome is the reply's label and is checked beside the status.
TEST(ServerService, RequestsAreRoutedByTheirParameters) {
    ServiceFixture f;
    struct Case {
        QueryParams query;
        int status;
        std::string outcome;
    };
    const Case cases[] = {
        {{{"version", ""}, {"prg", "Other"}}, 404, "product"},
        {{{"show", ""}, {"type", "0"}}, 404, "product"},
        {{{"prg", "Brimlak"}}, 400, "request"},
        {{{"prg", "Brimlak"}, {"version", ""}, {"show", ""}}, 400, "request"},
        {{{"prg", "Brimlak"}, {"show", ""}, {"type", "1"}}, 404, "type"},
        {{{"prg", "Brimlak"}, {"show", ""}, {"type", "0"}}, 200, "page"},
        {{{"prg", "Brimlak"}, {"show", ""}}, 200, "page"},
        {{{"prg", "Brimlak"}, {"show", ""}, {"type", "0"}, {"format", "json"}}, 200, "json"},
        {{{"prg", "Brimlak"}, {"show", ""}, {"type", "0"}, {"format", "xml"}}, 400, "format"},
        {{{"prg", "Brimlak"}, {"hs", ""}}, 400, "codec"},
    };
    for (const Case& c : cases) {
        const Reply reply = f.Get(c.query);
        EXPECT_EQ(reply.status, c.status) << c.outcome;
        EXPECT_EQ(reply.outcome, c.outcome);
    }
}

TEST(ServerService, SubmissionsFromOneAddressAreRateLimited) {
    // Asking for a token does not count against the limit. Five submissions spend the address's
    // allowance, and the sixth gets 429 "busy" without spending its token. Another address is not
    // affected. 12,000 ms later (60,000 / 5), the same address may submit once more with the kept
    // token, for 5 + 1 + 1 = 7 rows.
    ServiceFixture f;  // 5 a minute
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.Submit(EncodedSubmission(kIvan, "1", 'Q', f.Token(), "")).body, "OK");
    const std::string token = f.Token();
    const Reply busy = f.Submit(EncodedSubmission(kIvan, "1", 'Q', token, ""));
    EXPECT_EQ(busy.status, 429);
    EXPECT_EQ(busy.body, "busy");
    EXPECT_EQ(f.Submit(EncodedSubmission(kIvan, "1", 'Q', f.Token("10.0.0.9"), ""), "10.0.0.9").body, "OK");
    f.nowMs += 12'000;
    EXPECT_EQ(f.Submit(EncodedSubmission(kIvan, "1", 'Q', token, "")).body, "OK") << "the token kept";
    EXPECT_EQ(f.store->CountRows(), 7);
}

TEST(ServerService, TheTableIsTheBestHundredHighestFirstEarlierFirstOnATie) {
    ServiceFixture f;
    // Each of the 120 players uses its own address to stay clear of the rate limit, and the clock
    // moves a second per player so their times differ. Scores of i % 60 put each score from 0 to
    // 59 in twice, by players i and i + 60. The best 100 are therefore scores 59 down to 10, twice
    // each, with the earlier player "59" ahead of "119".
    for (int i = 0; i < 120; ++i) {
        const std::string token = f.Token("10.0." + std::to_string(i) + ".1");
        f.nowMs += 1000;
        const std::string name = std::to_string(i);
        ASSERT_EQ(f.Submit(EncodedSubmission(name, std::to_string(i % 60), 'Q', token, ""),
                           "10.0." + std::to_string(i) + ".1")
                      .body,
                  "OK");
    }
    const std::vector<ScoreRow> best = f.store->Best(ScoreService::kTableRows);
    ASSERT_EQ(best.size(), 100u);
    EXPECT_EQ(best[0].score, 59);
    EXPECT_EQ(best[0].name, "59");
    EXPECT_EQ(best[1].name, "119");
    EXPECT_EQ(best[99].score, 10);
    // The JSON lists the same table: rank 1 is player "59" with an empty city, and ranks stop at
    // 100.
    const Reply json = f.Get({{"prg", "Brimlak"}, {"show", ""}, {"format", "json"}});
    EXPECT_NE(json.body.find("{\"rank\":1,\"name\":\"59\",\"score\":59,\"city\":\"\",\"date\":\"2023-11-14\"}"),
              std::string::npos)
        << json.body.substr(0, 200);
    EXPECT_NE(json.body.find("\"rank\":100,"), std::string::npos);
    EXPECT_EQ(json.body.find("\"rank\":101,"), std::string::npos);
}

TEST(ServerService, ALatinNameReachesTheTableAndThePageSpeaksTheBrowsersLanguage) {
    ServiceFixture f;
    // Handle's third argument is the Accept-Language header. The page is English only when
    // PreferredLanguage picks English and Russian otherwise, and it shows the Latin name either
    // way.
    const std::string token = f.Token();
    ASSERT_EQ(f.Submit(EncodedSubmission("tom", "700", 'Q', token, "leeds")).body, "OK");
    const QueryParams show{{"prg", "Brimlak"}, {"show", ""}};
    const struct {
        const char* acceptLanguage;
        const char* lang;
        const char* heading;
    } cases[] = {
        {"", "ru", "Гростан — лучшие результаты"},
        {"en-GB,en;q=0.9", "en", "Grostan — high scores"},
        {"ru-RU,ru;q=0.9,en;q=0.8", "ru", "Гростан — лучшие результаты"},
        {"de-DE,en;q=0.5,ru;q=0.4", "en", "Grostan — high scores"},
        {"fr, de", "ru", "Гростан — лучшие результаты"},
        {"en;q=0", "ru", "Гростан — лучшие результаты"},
    };
    // The check looks for the page's lang attribute, the heading and the name cell.
    const auto check = [](const Reply& page, const char* lang, const char* heading) {
        EXPECT_NE(page.body.find(std::string("<html lang=\"") + lang + "\">"), std::string::npos);
        EXPECT_NE(page.body.find(std::string("<h1>") + heading + "</h1>"), std::string::npos);
        EXPECT_NE(page.body.find("<td class=\"name\">tom</td>"), std::string::npos) << page.body;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceptLanguage);
        check(f.service.Handle(show, "127.0.0.1", c.acceptLanguage), c.lang, c.heading);
    }
    // Each language's page is kept apart, so the next reader gets its own language. PostgreSQL tells
    // of the stored row a moment later, which makes the first copies old: render again until they hold.
    std::vector<Reply> kept;
    // allKept renders each language's page, then asks Ready for each one's kept copy. It returns
    // false as soon as one is missing, so that WaitUntil tries again.
    const auto allKept = [&] {
        kept.clear();
        for (const auto& c : cases) f.service.Handle(show, "127.0.0.1", c.acceptLanguage);
        for (const auto& c : cases) {
            const std::optional<Reply> copy = f.service.Ready(show, c.acceptLanguage);
            if (!copy) return false;
            kept.push_back(*copy);
        }
        return true;
    };
    ASSERT_TRUE(test::WaitUntil(allKept)) << "a language's kept page went with another's";
    // Each kept copy is held to its own language's attribute and heading, so one language's page
    // never stands in for another's.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].acceptLanguage) + ", kept");
        check(kept[i], cases[i].lang, cases[i].heading);
    }
    // The JSON form carries the Latin name as well.
    const Reply json = f.Get({{"prg", "Brimlak"}, {"show", ""}, {"format", "json"}});
    EXPECT_NE(json.body.find("\"name\":\"tom\""), std::string::npos);
}

}  // namespace
}  // namespace grostan::server

// grostan-server --web DIR: the game's files at /, beside the table, and
// nothing else: no path out of the folder however it is spelled, no link out
// of it, no method but GET and HEAD.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/static_files.h"
#include "server_fixture.h"
#include "test_support.h"

namespace grostan::test {
namespace {

namespace fs = std::filesystem;

// Missing parent folders are created first, so a file can go straight into web/sub; the stream is
// binary, so the NUL bytes of the wasm content are written as given.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A web folder with a secret beside it, links out of it, and a gzip copy.
class WebFolder : public ::testing::Test {
protected:
    // Everything is written and linked before the server starts, because the server is given the
    // folder only when it starts. secret.txt lies beside web, not in it. link-out.txt and dir-out
    // point out of the folder, while link-in.txt points at a file inside it and is expected to be
    // served like that file.
    void SetUp() override {
        web = dir.Path() / "web";
        Write(web / "index.html", "<!doctype html><title>game</title>");
        Write(web / "grostan.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(web / "grostan.js", "var Module;");
        Write(web / "grostan.js.gz", "GZIPPED-JS");
        Write(web / "sub" / "a.txt", "inside");
        Write(web / "grostan-files.json", "{}");
        Write(web / "font.ttf", "TTF");
        Write(web / "grostan.webmanifest", "{\"name\": \"x\"}");
        Write(dir.Path() / "secret.txt", "SECRET");
        fs::create_symlink(dir.Path() / "secret.txt", web / "link-out.txt");
        fs::create_directory_symlink(dir.Path(), web / "dir-out");
        fs::create_symlink(web / "sub" / "a.txt", web / "link-in.txt");
        // The server's log is kept in the temporary folder, outside web.
        server = std::make_unique<ServerProcess>(db.Url(), std::vector<std::string>{"--web", web.string()},
                                                 dir.Path() / "server.log");
    }

    // Each question opens a fresh connection and sends Connection: close, so answers never share a
    // socket. Every line in headers must already end in CR LF; the bare CR LF added last closes
    // the header block.
    RawSocket::Response Ask(const std::string& requestLine, const std::string& headers = "") {
        RawSocket s(server->Port());
        s.Send(requestLine + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n");
        return s.ReadResponse(5000);
    }

    // Both head and name are lowered in copies of equal length, so an offset found in the lowered
    // copy can be used on the original, and the value keeps its case. Matching on a leading CR LF
    // skips the status line. For "\r\nETag: \"x\"" found at 0 with key "etag", from = 0 + 3 + 4 =
    // 7, the space after the colon, which the loop then strips. A missing header gives an empty
    // string, which the tests use to check that a header is absent.
    static std::string Header(const RawSocket::Response& r, const std::string& name) {
        std::string head = r.head;
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string key = name;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = head.find("\r\n" + key + ":");
        if (at == std::string::npos) return {};
        const size_t from = at + 3 + key.size();
        std::string value = r.head.substr(from, r.head.find("\r\n", from) - from);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        return value;
    }

    // The server is declared last, so it is destroyed first (members are destroyed in reverse
    // order), before the folder it serves is removed.
    TempDir dir;
    TestDatabase db;
    fs::path web;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(WebFolder, ServesThePageAndItsFilesWithTheirTypesBesideTheTable) {
    struct Case {
        const char* path;
        const char* type;
        const char* body;
    } cases[] = {
        {"/", "text/html; charset=utf-8", "<!doctype html><title>game</title>"},
        {"/index.html", "text/html; charset=utf-8", "<!doctype html><title>game</title>"},
        {"/grostan.js", "text/javascript; charset=utf-8", "var Module;"},
        {"/sub/a.txt", "text/plain; charset=utf-8", "inside"},
        {"/link-in.txt", "text/plain; charset=utf-8", "inside"},
        {"/grostan-files.json", "application/json", "{}"},
        {"/font.ttf", "font/ttf", "TTF"},
        {"/grostan.webmanifest", "application/manifest+json", "{\"name\": \"x\"}"},
    };
    // Every file answer, whatever its type, must carry the same guard headers and no-cache, which
    // makes a browser revalidate before it reuses a copy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = Ask(std::string("GET ") + c.path + " HTTP/1.1");
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(Header(r, "Content-Type"), c.type);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(Header(r, "X-Content-Type-Options"), "nosniff");
        EXPECT_NE(Header(r, "Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);
        EXPECT_EQ(Header(r, "Cache-Control"), "no-cache");
        EXPECT_EQ(Header(r, "Cross-Origin-Opener-Policy"), "same-origin");
        EXPECT_EQ(Header(r, "Cross-Origin-Embedder-Policy"), "require-corp");
    }
    // The wasm content holds NUL bytes; getting all 8 back shows the body is not cut at the first
    // NUL.
    const auto wasm = Ask("GET /grostan.wasm HTTP/1.1");
    EXPECT_EQ(Header(wasm, "Content-Type"), "application/wasm");
    EXPECT_EQ(wasm.body.size(), 8u);
    // The table still answers from the same server, and its page leads back to the game.
    EXPECT_EQ(Ask("GET /cgi/version.pl?version&prg=Brimlak HTTP/1.1").body.compare(0, 2, "OK"), 0);
    // The table's page must link back to the game at "/".
    EXPECT_NE(Ask("GET /cgi/version.pl?prg=Brimlak&show&type=0 HTTP/1.1").body.find("<a id=\"game\" href=\"/\">"),
              std::string::npos);
}

// "br, gzip" lists gzip among other codings, and that is enough to get the gzip copy, which keeps
// the plain file's type. Without Accept-Encoding the plain bytes come with no Content-Encoding,
// and their ETag alone then gives 304 with an empty body.
TEST_F(WebFolder, SendsTheGzipCopyOnlyToClientsThatAcceptItAndRevalidatesByEtag) {
    const auto packed = Ask("GET /grostan.js HTTP/1.1", "Accept-Encoding: br, gzip\r\n");
    EXPECT_EQ(packed.body, "GZIPPED-JS");
    EXPECT_EQ(Header(packed, "Content-Encoding"), "gzip");
    EXPECT_EQ(Header(packed, "Content-Type"), "text/javascript; charset=utf-8");
    const auto plain = Ask("GET /grostan.js HTTP/1.1");
    EXPECT_EQ(plain.body, "var Module;");
    EXPECT_EQ(Header(plain, "Content-Encoding"), "");
    const std::string etag = Header(plain, "ETag");
    ASSERT_FALSE(etag.empty());
    const auto again = Ask("GET /grostan.js HTTP/1.1", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
}

// Both validators are taken from a plain answer. The ETag must be a quoted tag and Last-Modified
// must be a date ending in GMT. The gzip copy must have a tag of its own, so a tag matches only
// the representation the request selects.
TEST_F(WebFolder, RevalidationTakesWeakTagsListsAStarAndTheDate) {
    const auto plain = Ask("GET /grostan.js HTTP/1.1");
    const std::string etag = Header(plain, "ETag");
    const std::string modified = Header(plain, "Last-Modified");
    ASSERT_EQ(etag.front(), '"');
    ASSERT_EQ(etag.back(), '"');
    ASSERT_NE(modified.find(" GMT"), std::string::npos) << modified;
    const auto packed = Ask("GET /grostan.js HTTP/1.1", "Accept-Encoding: gzip\r\n");
    const std::string packedTag = Header(packed, "ETag");
    EXPECT_EQ(packedTag.back(), '"') << "the whole tag in quotes: " << packedTag;
    EXPECT_NE(packedTag, etag);
    // W/ before the current tag, a list containing it, and * all match. The packed tag matches
    // only when the request also takes gzip. An If-Modified-Since at the file's own time gives 304
    // and the epoch gives 200; when If-None-Match is present, its mismatch wins over a matching
    // date.
    struct Case {
        std::string headers;
        int status;
    } cases[] = {
        {"If-None-Match: W/" + etag + "\r\n", 304},
        {"If-None-Match: \"other\", " + etag + "\r\n", 304},
        {"If-None-Match: *\r\n", 304},
        {"If-None-Match: \"other\"\r\n", 200},
        {"If-None-Match: " + packedTag + "\r\n", 200},  // the other copy's tag
        {"If-None-Match: " + packedTag + "\r\nAccept-Encoding: gzip\r\n", 304},
        {"If-Modified-Since: " + modified + "\r\n", 304},
        {"If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n", 200},
        {"If-None-Match: \"other\"\r\nIf-Modified-Since: " + modified + "\r\n", 200},  // the tag decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        const auto r = Ask("GET /grostan.js HTTP/1.1", c.headers);
        EXPECT_EQ(r.status, c.status);
        // 11 is the length of "var Module;", the plain body; a 304 carries no body.
        EXPECT_EQ(r.body.size(), c.status == 304 ? 0u : 11u);
    }
    // Each of these refuses gzip: q=0 declines it, notgzip is a different token, and identity and
    // br do not name it, so the plain file must come back.
    for (const char* refusing : {"gzip;q=0", "notgzip", "identity", "br"}) {
        SCOPED_TRACE(refusing);
        const auto r = Ask("GET /grostan.js HTTP/1.1", std::string("Accept-Encoding: ") + refusing + "\r\n");
        EXPECT_EQ(r.body, "var Module;");
        EXPECT_EQ(Header(r, "Content-Encoding"), "");
    }
}

// A cut download goes on where it stopped: one range of the file (or of its
// gzip copy, for a client that takes gzip), only while the client's copy is
// the current one, and never several ranges at once.
TEST_F(WebFolder, SendsOneRangeOfTheRepresentationTheRequestSelects) {
    // Both tags are taken first so that If-Range can quote the tag of either copy.
    const std::string etag = Header(Ask("GET /grostan.js HTTP/1.1"), "ETag");
    const std::string packedTag = Header(Ask("GET /grostan.js HTTP/1.1", "Accept-Encoding: gzip\r\n"), "ETag");
    struct Case {
        std::string headers;
        int status;
        std::string body, contentRange, encoding;
    } cases[] = {
        {"Range: bytes=4-\r\n", 206, "Module;", "bytes 4-10/11", ""},
        {"Range: bytes=0-2\r\n", 206, "var", "bytes 0-2/11", ""},
        {"Range: bytes=-7\r\n", 206, "Module;", "bytes 4-10/11", ""},
        {"Range: bytes=4-999\r\n", 206, "Module;", "bytes 4-10/11", ""},
        {"Range: bytes=11-\r\n", 416, "range", "bytes */11", ""},
        {"Range: bytes=-0\r\n", 416, "range", "bytes */11", ""},
        {"Range: bytes=0-1,4-5\r\n", 200, "var Module;", "", ""},
        {"Range: bytes=5-2\r\n", 200, "var Module;", "", ""},
        {"Range: lines=1-2\r\n", 200, "var Module;", "", ""},
        {"Range: bytes=2-\r\nAccept-Encoding: gzip\r\n", 206, "IPPED-JS", "bytes 2-9/10", "gzip"},
        {"Range: bytes=10-\r\nAccept-Encoding: gzip\r\n", 416, "range", "bytes */10", ""},
        // If-Range: the current tag of the bytes the client holds.
        {"Range: bytes=4-\r\nIf-Range: " + etag + "\r\n", 206, "Module;", "bytes 4-10/11", ""},
        {"Range: bytes=2-\r\nIf-Range: " + packedTag + "\r\nAccept-Encoding: gzip\r\n", 206, "IPPED-JS",
         "bytes 2-9/10", "gzip"},
        // What a browser sends to resume what it was sent gzipped: it holds the file's bytes, decoded.
        {"Range: bytes=4-\r\nIf-Range: " + packedTag + "\r\nAccept-Encoding: identity\r\n", 206, "Module;",
         "bytes 4-10/11", ""},
        {"Range: bytes=2-\r\nIf-Range: " + etag + "\r\nAccept-Encoding: gzip\r\n", 200, "GZIPPED-JS", "", "gzip"},
        {"Range: bytes=4-\r\nIf-Range: W/" + etag + "\r\n", 200, "var Module;", "", ""},
        {"Range: bytes=4-\r\nIf-Range: \"1-1\"\r\n", 200, "var Module;", "", ""},
        {"Range: bytes=4-\r\nIf-Range: Thu, 01 Jan 1970 00:00:00 GMT\r\n", 200, "var Module;", "", ""},
        {"Range: bytes=11-\r\nIf-Range: \"1-1\"\r\n", 200, "var Module;", "", ""},
    };
    // In the If-Range cases, a tag resumes when it names the bytes the client holds, including a
    // packed tag with identity. The plain tag with gzip, a weak tag, an unknown tag or an old date
    // sends the whole selected copy with 200, even where the range alone would give 416.
    // Accept-Ranges: bytes is expected on every answer, whether 206, 200 or 416.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        const auto r = Ask("GET /grostan.js HTTP/1.1", c.headers);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(Header(r, "Content-Range"), c.contentRange);
        EXPECT_EQ(Header(r, "Content-Encoding"), c.encoding);
        EXPECT_EQ(Header(r, "Accept-Ranges"), "bytes");
    }

    SCOPED_TRACE("a file replaced meanwhile is sent whole, with its new tag");
    // Rewriting the file changes its tag, so the old tag in If-Range no longer matches, and the
    // new 16-byte content comes whole.
    Write(web / "grostan.js", "var Module = {};");
    const auto replaced = Ask("GET /grostan.js HTTP/1.1", "Range: bytes=4-\r\nIf-Range: " + etag + "\r\n");
    EXPECT_EQ(replaced.status, 200);
    EXPECT_EQ(replaced.body, "var Module = {};");
    EXPECT_NE(Header(replaced, "ETag"), etag);

    SCOPED_TRACE("HEAD and the table take no ranges");
    // A HEAD with a Range still gets 200, not 206.
    RawSocket head(server->Port());
    head.Send("HEAD /grostan.js HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=4-\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(head.ReadAll(3000).rfind("HTTP/1.1 200", 0), 0u);
    const auto table = Ask("GET /cgi/version.pl?prg=Brimlak&show&type=0 HTTP/1.1", "Range: bytes=4-\r\n");
    EXPECT_EQ(table.status, 200);
    EXPECT_EQ(table.body.rfind("<!DOCTYPE html>", 0), 0u);
    // The table ignores bytes=4-: its page starts from byte 0, and it advertises Accept-Ranges:
    // none.
    EXPECT_EQ(Header(table, "Accept-Ranges"), "none");
}

// Files are sent from disk by the kernel: a large one arrives byte for
// byte, and no answer (whole, headers only, unchanged) keeps its file open.
TEST_F(WebFolder, SendsALargeFileWholeAndLeavesNoFileOpen) {
    // 5u << 20 is 5,242,880 bytes. The bytes vary with their index, so a misplaced or repeated
    // block shows up as a difference.
    std::string big(5u << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
    Write(web / "big.data", big);
    // Files only: a socket the client has just closed may still await the server's turn.
    const auto openFiles = [this] {
        size_t n = 0;
        std::error_code ec;
        // Reads the server's descriptors from Linux /proc and counts those whose link target does
        // not start with socket:.
        for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(server->Pid()) + "/fd"))
            n += fs::read_symlink(e.path(), ec).string().rfind("socket:", 0) != 0;
        return n;
    };
    const auto whole = Ask("GET /big.data HTTP/1.1");
    ASSERT_EQ(whole.status, 200);
    EXPECT_EQ(Header(whole, "Content-Length"), std::to_string(big.size()));
    EXPECT_TRUE(whole.body == big) << "body of " << whole.body.size() << " bytes differs";
    const std::string etag = Header(whole, "ETag");
    // Resumes at the second byte, at 65536, at an uneven offset and at the last byte; the last
    // gives a 1-byte body.
    for (const size_t cut : {size_t{1}, size_t{65536}, size_t{1234567}, big.size() - 1}) {
        const auto rest = Ask("GET /big.data HTTP/1.1", "Range: bytes=" + std::to_string(cut) + "-\r\nIf-Range: " + etag + "\r\n");
        EXPECT_EQ(rest.status, 206);
        EXPECT_TRUE(rest.body == big.substr(cut)) << "resumed at " << cut;
    }
    // The baseline is taken after the first answers. Twenty rounds of each kind of answer (whole,
    // 304, a 10-byte suffix and HEAD) must not leave the count above it.
    const size_t before = openFiles();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Ask("GET /big.data HTTP/1.1").body.size(), big.size());
        EXPECT_EQ(Ask("GET /big.data HTTP/1.1", "If-None-Match: " + etag + "\r\n").status, 304);
        EXPECT_EQ(Ask("GET /big.data HTTP/1.1", "Range: bytes=-10\r\n").body.size(), 10u);
        RawSocket s(server->Port());
        s.Send("HEAD /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(s.ReadAll(3000).rfind("HTTP/1.1 200", 0), 0u);
    }
    // The server's workers close what they used just after the last answer has gone.
    EXPECT_TRUE(WaitUntil([&] { return openFiles() <= before; })) << openFiles() << " files open, " << before << " before";
}

// Traversal spelled plainly, percent-encoded in either case, with encoded slashes or backslashes,
// through either outgoing link, as a directory, with empty or dot segments, with bytes that are
// not valid UTF-8, with a space, as a 5000-byte name, in the * form and as an absolute URL: each
// must be refused with 404, 400 or 414, and no body may contain SECRET.
TEST_F(WebFolder, NoPathLeavesTheFolder) {
    const std::string longName(5000, 'a');
    const std::vector<std::string> paths = {"/../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E/secret.txt", "/sub/../../secret.txt",
          "/sub/%2e%2e/%2e%2e/secret.txt", "/..%2fsecret.txt", "/%2e%2e%2fsecret.txt", "/sub/..%5c..%5csecret.txt",
          "/link-out.txt", "/dir-out/secret.txt", "//etc/passwd", "/./index.html",
          "/.hidden", "/sub/", "/sub", "/index.html/", "/%ff%fe", "/a b",
          "/" + longName, "/sub//a.txt", "/missing.js", "*", "http://127.0.0.1/../secret.txt"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(0, 80));
        const auto r = Ask("GET " + path + " HTTP/1.1");
        EXPECT_TRUE(r.status == 404 || r.status == 400 || r.status == 414) << r.status;
        EXPECT_EQ(r.body.find("SECRET"), std::string::npos);
    }
}

// The HEAD answer is read raw until the connection ends: it must start with 200 and have nothing
// after the blank line.
TEST_F(WebFolder, OnlyGetAndHead) {
    RawSocket s(server->Port());
    s.Send("HEAD /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    const std::string head = s.ReadAll(3000);
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    EXPECT_EQ(head.substr(head.find("\r\n\r\n") + 4), "");  // the headers only
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH", "TRACE"}) {
        SCOPED_TRACE(method);
        // Content-Length: 0 declares that no body follows, so each request is complete as sent.
        // Each must get 405 with Allow naming just the two methods.
        const auto r = Ask(std::string(method) + " /index.html HTTP/1.1", "Content-Length: 0\r\n");
        EXPECT_EQ(r.status, 405);
        EXPECT_EQ(Header(r, "Allow"), "GET, HEAD");
    }
}

// Resolve is called directly, with no server. Only "/" and a plain name are accepted; an empty
// path, a path without the leading slash, dot names, a trailing or doubled slash, a backslash, a
// space and a trailing newline are all refused.
TEST(StaticFilesResolve, RefusesEverySpellingThatIsNotAPlainName) {
    TempDir dir;
    Write(dir.Path() / "index.html", "x");
    const server::StaticFiles files(dir.Path());
    EXPECT_TRUE(files.Resolve("/"));
    EXPECT_TRUE(files.Resolve("/index.html"));
    for (const char* path : {"", "index.html", "/..", "/.", "/.index.html", "/index.html/", "//index.html",
                             "/a\\b", "/in dex.html", "/index.html\n"})
        EXPECT_FALSE(files.Resolve(path)) << path;
    // Giving the constructor a file instead of a folder throws.
    EXPECT_THROW(server::StaticFiles(dir.Path() / "index.html"), std::invalid_argument);
    // Files are opened on the thread that watches every socket: a FIFO left
    // in the folder is refused at once, never waited on.
    ASSERT_EQ(mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(files.Resolve("/pipe"));
    // Serve answers the FIFO with 404, as it would a missing file.
    EXPECT_EQ(files.Serve({"/pipe", false, {}}).status, 404);
}

}  // namespace
}  // namespace grostan::test

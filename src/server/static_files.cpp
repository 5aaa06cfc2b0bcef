#include "server/static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace grostan::server {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxPath = 256;
constexpr size_t kMaxPart = 100;
constexpr size_t kMaxFileBytes = 256u << 20;

// Letters, digits, '-', '_' and '.', not first: nothing that could climb,
// hide, or mean something to a file system or a shell.
bool PlainPart(std::string_view part) {
    if (part.empty() || part.size() > kMaxPart || part.front() == '.') return false;
    for (const char c : part) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// Inside the folder, component by component (not by spelling).
bool Inside(const fs::path& root, const fs::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f) return false;
    return f != file.end();
}

// What changes whenever a file is replaced: its size and time of change.
struct Version {
    uint64_t size = 0;
    int64_t changedNs = 0;

    std::string Tag() const { return std::to_string(size) + "-" + std::to_string(changedNs); }
    int64_t Seconds() const { return changedNs / 1000000000; }
};

Version VersionOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_size), int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

// Opened for sending, and only when what was opened lies inside the folder
// and is a regular file: checked on the open file itself, so nothing can
// be swapped in between the check and the send. `status` 404 for no such
// file there, 500 for one that cannot be read.
struct OpenFile {
    int status = 404;
    std::shared_ptr<BodyFile> file;
    Version version;
    fs::path real;
};

OpenFile OpenInside(const fs::path& root, const fs::path& spelled) {
    OpenFile opened;
    // Not blocking: a FIFO someone left in the folder must not hold the thread.
    const int fd = open(spelled.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP && errno != ENAMETOOLONG) opened.status = 500;
        return opened;
    }
    auto file = std::make_shared<BodyFile>(fd, 0);
    char real[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), real, sizeof real - 1);
    std::error_code ec;
    opened.real = length > 0 ? fs::path(std::string(real, static_cast<size_t>(length))) : fs::canonical(spelled, ec);
    struct stat st {};
    if (ec || !Inside(root, opened.real) || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return opened;
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        opened.status = 500;
        return opened;
    }
    file->Part(0, static_cast<uint64_t>(st.st_size));
    opened.status = 200;
    opened.file = std::move(file);
    opened.version = VersionOf(st);
    return opened;
}

// The file a request path names under the folder, spelled out: nothing for
// a name that is not plain ("..", ".hidden", "a//b", odd characters, too long).
std::optional<fs::path> Spelled(const fs::path& root, std::string_view path) {
    if (path.empty() || path.front() != '/' || path.size() > kMaxPath) return std::nullopt;
    path.remove_prefix(1);
    if (path.empty()) path = "index.html";
    fs::path file = root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!PlainPart(part)) return std::nullopt;
        file /= std::string(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return std::nullopt;  // a folder's own name
    }
    return file;
}

std::string Quoted(const std::string& tag) { return "\"" + tag + "\""; }

std::string GzipTag(const Version& plain, const Version& packed) { return Quoted(plain.Tag() + "-gz-" + packed.Tag()); }


}  // namespace

StaticFiles::StaticFiles(const fs::path& folder) {
    std::error_code ec;
    root_ = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root_, ec)) throw std::invalid_argument("--web wants a folder: " + folder.string());
}

std::optional<fs::path> StaticFiles::Resolve(std::string_view path) const {
    const std::optional<fs::path> spelled = Spelled(root_, path);
    if (!spelled) return std::nullopt;
    const OpenFile opened = OpenInside(root_, *spelled);
    return opened.status == 200 ? std::optional(opened.real) : std::nullopt;
}

std::string StaticFiles::ContentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".json") return "application/json";
    if (ext == ".webmanifest") return "application/manifest+json";
    if (ext == ".png") return "image/png";
    if (ext == ".ico") return "image/x-icon";
    if (ext == ".ttf") return "font/ttf";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

BodyFile::~BodyFile() {
    if (fd_ >= 0) close(fd_);
}

Reply StaticFiles::Serve(const FileRequest& request) const {
    const std::optional<fs::path> spelled = Spelled(root_, request.path);
    if (!spelled) return Word(404, "not found");
    OpenFile plain = OpenInside(root_, *spelled);
    if (plain.status == 404) return Word(404, "not found");
    if (plain.status != 200) return Word(500, "unreadable");
    // The gzip copy beside it, by its own plain name.
    const auto openPacked = [&]() -> std::optional<OpenFile> {
        if (spelled->extension() == ".gz") return std::nullopt;
        OpenFile packed = OpenInside(root_, spelled->string() + ".gz");
        return packed.status == 200 ? std::optional(std::move(packed)) : std::nullopt;
    };
    std::optional<OpenFile> packed = AcceptsGzip(request.headers.acceptEncoding) ? openPacked() : std::nullopt;
    const bool gzipped = packed.has_value();
    OpenFile& opened = gzipped ? *packed : plain;
    const std::string etag = gzipped ? GzipTag(plain.version, opened.version) : Quoted(plain.version.Tag());
    const int64_t modified = std::max(plain.version.Seconds(), opened.version.Seconds());

    Reply reply;
    reply.contentType = ContentType(plain.real);
    reply.outcome = "file";
    // Names carry no version: the browser keeps a copy and asks whether it is still good.
    reply.headers = {{"Cache-Control", "no-cache"},
                     {"ETag", etag},
                     {"Last-Modified", HttpDate(modified)},
                     {"Vary", "Accept-Encoding"},
                     {"Accept-Ranges", "bytes"},
                     // The page runs only its own scripts and WebAssembly, talks only to
                     // this server and is framed by nobody.
                     {"Content-Security-Policy",
                      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
                      "img-src 'self' data: blob:; connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; "
                      "form-action 'none'"},
                     {"X-Frame-Options", "DENY"},
                     {"Referrer-Policy", "no-referrer"},
                     {"Cross-Origin-Resource-Policy", "same-origin"},
                     // Isolated from other origins, the page gets the browser's fine clock
                     // (a coarse one rounds a frame's time to a tenth of a millisecond).
                     {"Cross-Origin-Opener-Policy", "same-origin"},
                     {"Cross-Origin-Embedder-Policy", "require-corp"}};

    // If-None-Match decides when it is there; the date only without it.
    const FileHeaders& h = request.headers;
    const std::optional<int64_t> since = h.ifNoneMatch.empty() ? ParseHttpDate(h.ifModifiedSince) : std::nullopt;
    if (h.ifNoneMatch.empty() ? since && modified <= *since : NoneMatch(h.ifNoneMatch, etag)) {
        if (gzipped) reply.headers.emplace_back("Content-Encoding", "gzip");
        reply.status = 304;
        reply.outcome = "unchanged";
        return reply;
    }

    const uint64_t size = opened.file->Size();
    ByteRange range = request.head ? ByteRange{} : ParseRange(h.range, size);
    if (range.kind != ByteRange::Kind::kWhole && !h.ifRange.empty()) {
        const std::string_view held = Trimmed(h.ifRange);
        const auto packedTag = [&]() -> std::string {
            const std::optional<OpenFile> copy = openPacked();
            return copy ? GzipTag(plain.version, copy->version) : std::string();
        };
        if (held != etag && (gzipped || held != packedTag())) range = ByteRange{};
    }
    if (range.kind == ByteRange::Kind::kUnsatisfiable) {
        reply.status = 416;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = reply.outcome = "range";
        reply.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return reply;
    }
    if (gzipped) reply.headers.emplace_back("Content-Encoding", "gzip");
    if (range.kind == ByteRange::Kind::kPart) {
        reply.status = 206;
        reply.outcome = "part";
        reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                        std::to_string(range.last) + "/" + std::to_string(size));
        opened.file->Part(range.first, range.last - range.first + 1);
    }
    reply.file = std::move(opened.file);
    return reply;
}

}  // namespace grostan::server

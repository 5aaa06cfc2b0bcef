#include "server/static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Open for sending, and a validator that changes whenever the file is
// replaced (its size and time of change), both of the file that was opened.
struct OpenFile {
    std::shared_ptr<BodyFile> file;
    std::string validator;
};

std::optional<OpenFile> Open(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        close(fd);
        return std::nullopt;
    }
    const int64_t changed = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    return OpenFile{std::make_shared<BodyFile>(fd, static_cast<uint64_t>(st.st_size)),
                    "\"" + std::to_string(st.st_size) + "-" + std::to_string(changed) + "\""};
}

Reply Plain(int status, const char* word) { return {status, "text/plain; charset=utf-8", word, word, "", {}}; }

}  // namespace

StaticFiles::StaticFiles(const fs::path& folder) {
    std::error_code ec;
    root_ = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root_, ec)) throw std::invalid_argument("--web wants a folder: " + folder.string());
}

std::optional<fs::path> StaticFiles::Resolve(std::string_view path) const {
    if (path.empty() || path.front() != '/' || path.size() > kMaxPath) return std::nullopt;
    path.remove_prefix(1);
    if (path.empty()) path = "index.html";
    fs::path file = root_;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!PlainPart(part)) return std::nullopt;
        file /= std::string(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return std::nullopt;  // a folder's own name
    }
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec || !Inside(root_, real) || !fs::is_regular_file(real, ec)) return std::nullopt;
    return real;
}

std::string StaticFiles::ContentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".json") return "application/json";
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
    const std::optional<fs::path> file = Resolve(request.path);
    if (!file) return Plain(404, "not found");
    fs::path sent = *file;
    bool gzipped = false;
    if (request.acceptsGzip && file->extension() != ".gz") {
        if (const auto packed = Resolve(request.path == "/" ? "/index.html.gz" : request.path + ".gz")) {
            sent = *packed;
            gzipped = true;
        }
    }
    Reply reply;
    reply.contentType = ContentType(*file);
    reply.outcome = "file";
    std::optional<OpenFile> opened = Open(sent);
    if (!opened) return Plain(500, "unreadable");
    const std::string validator = opened->validator + (gzipped ? "-gz" : "");
    // Names carry no version: the browser keeps a copy and asks whether it is still good.
    reply.headers = {{"Cache-Control", "no-cache"},
                     {"ETag", validator},
                     {"Vary", "Accept-Encoding"},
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
    if (gzipped) reply.headers.emplace_back("Content-Encoding", "gzip");
    if (request.ifNoneMatch == validator) {
        reply.status = 304;
        reply.outcome = "unchanged";
        return reply;
    }
    reply.file = std::move(opened->file);
    return reply;
}

}  // namespace grostan::server

/*
 * Test helpers for starting and checking the server as a separate process. TempDir and
 * TestDatabase provide throw-away folders and databases; the database is a PostgreSQL one when
 * GROSTAN_TEST_PG_URL is set and an SQLite file otherwise. ServerProcess starts the server, reads
 * its chosen port from the log, and stops it with SIGTERM when destroyed. Spawn and WaitFor
 * underlie every program launch. RawSocket speaks HTTP by hand so tests can pace, pipeline or
 * half-close a connection, and keeps unconsumed bytes in buffered_ between its read calls.
 */
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pqxx/pqxx>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "codec/codec.h"
#include "server/options.h"

extern char** environ;

namespace grostan::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable and its final text
// is the folder's name.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "grostan-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, ignored);
}

namespace {

std::string PostgresBaseUrl() {
    const char* url = std::getenv("GROSTAN_TEST_PG_URL");
    return url ? url : "";
}

// A fresh database in the test cluster; the name is ours, never outside text.
std::string NewPostgresDatabase(const std::string& base) {
    static std::atomic<int> counter{0};
    const std::string name = "grostan_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    pqxx::connection admin(base + "postgres");
    pqxx::nontransaction w(admin);
    // quote_name quotes the identifier; CREATE DATABASE cannot run in a transaction, hence the
    // nontransaction.
    w.exec("CREATE DATABASE " + admin.quote_name(name));
    return base + name;
}

// The child's stdout is opened on the output file, truncating it, and stderr is then duplicated
// onto it, so both streams land in one file in write order. posix_spawn does not search PATH, so
// argv[0] must be a path. The char pointers borrow argv's strings, which outlive the call.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

// The exit status, or -1 when the process is still running after the time-out.
int WaitFor(pid_t pid, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 || Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

TestDatabase::TestDatabase() {
    const std::string base = PostgresBaseUrl();
    // An unset or empty variable selects an SQLite file inside this object's own temporary folder.
    url_ = base.empty() ? (dir_.Path() / "scores.sqlite").string() : NewPostgresDatabase(base);
}

bool TestDatabase::IsPostgres() const { return server::IsPostgresUrl(url_); }

// Port 0 lets the server pick a free port, so the real port is only known from the "listening on"
// line of its log. The log is read every 10 ms for up to 15 s. If the process has already exited,
// ended_ is set and the constructor throws with the log text.
ServerProcess::ServerProcess(const std::string& db, const std::vector<std::string>& extraArgs, const fs::path& log) {
    // The bench may be pointed at another build of the server, for figures before and after a change.
    const char* binary = std::getenv("GROSTAN_SERVER_BINARY");
    std::vector<std::string> argv = {binary && *binary ? binary : SERVER_BINARY, "--port", "0", "--bind", "127.0.0.1",
                                     "--db", db};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    pid_ = Spawn(argv, log);
    const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)/");
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
        std::smatch m;
        const std::string text = ReadFile(log);
        if (std::regex_search(text, m, listening)) {
            port_ = std::stoi(m[1]);
            return;
        }
        // A zero time-out makes this a single non-blocking check for an early exit.
        if (WaitFor(pid_, 0) != -1) {
            ended_ = true;
            throw std::runtime_error("grostan-server ended at start: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("grostan-server did not start listening: " + ReadFile(log));
}

// SIGTERM is sent first to allow an orderly stop. After 10 s the process is killed and reaped, so
// no child outlives the test. The destructor skips this once the process is known to have ended.
ServerProcess::~ServerProcess() {
    if (ended_ || pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (WaitFor(pid_, 10000) == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// VmRSS in /proc is given in kB. It returns -1 when the line or the file is absent, for example
// after the process has gone.
long ServerProcess::RssKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void ServerProcess::Signal(int signal) const { kill(pid_, signal); }

// ended_ is set only when the process was actually reaped, so a timed-out Wait still lets the
// destructor stop it.
int ServerProcess::Wait(int timeoutMs) {
    const int status = WaitFor(pid_, timeoutMs);
    if (status != -1) ended_ = true;
    return status;
}

// Binding to `from` before connecting makes the server see that source address, for example
// another 127.x address. Port 0 in `local` leaves the source port to the kernel. On any failure
// the descriptor is closed and fd_ is not assigned. TCP_NODELAY sends small writes at once.
RawSocket::RawSocket(int port, const std::string& from) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd);
        return;
    }
    fd_ = fd;
}

RawSocket::~RawSocket() {
    if (fd_ >= 0) close(fd_);
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL turns a write to a closed
// peer into an error return instead of SIGPIPE.
bool RawSocket::Send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

void RawSocket::HalfClose() { shutdown(fd_, SHUT_WR); }

namespace {

// Appends what arrives within `timeoutMs`; false once the peer has closed.
bool ReadSome(int fd, std::string& into, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char chunk[65536];
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    into.append(chunk, static_cast<size_t>(n));
    return true;
}

}  // namespace

std::string RawSocket::ReadAll(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Bytes left over from earlier ReadResponse or ClosedWithin calls come first.
    std::string all = std::exchange(buffered_, "");
    while (fd_ >= 0 && Clock::now() < deadline) {
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // At least 1 ms is passed because a negative poll time-out would wait without limit.
        if (!ReadSome(fd_, all, std::max(1, left))) break;
    }
    return all;
}

// Anything that arrives meanwhile is kept in buffered_, so a later ReadResponse still sees it.
bool RawSocket::ClosedWithin(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0 && Clock::now() < deadline) {
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (!ReadSome(fd_, buffered_, std::max(1, left))) return true;
    }
    return false;
}

// Without a Content-Length header the body is taken as empty. The 17 skips the text
// "\r\ncontent-length:". The status is read at offset 9, just past "HTTP/1.1 ". Only the consumed
// bytes are erased, so a pipelined next response stays buffered. On time-out or close it returns a
// default Response.
RawSocket::Response RawSocket::ReadResponse(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Response r;
    for (;;) {
        const size_t end = buffered_.find("\r\n\r\n");
        if (end != std::string::npos) {
            r.head = buffered_.substr(0, end + 4);
            std::string lower = r.head;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const size_t length = lower.find("\r\ncontent-length:");
            const size_t size = length == std::string::npos ? 0 : std::stoul(lower.substr(length + 17));
            if (buffered_.size() >= end + 4 + size) {
                r.status = r.head.size() > 12 ? std::atoi(r.head.c_str() + 9) : 0;
                r.body = buffered_.substr(end + 4, size);
                r.closes = lower.find("\r\nconnection: close") != std::string::npos;
                buffered_.erase(0, end + 4 + size);
                return r;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (fd_ < 0 || left <= 0 || !ReadSome(fd_, buffered_, static_cast<int>(left))) return {};
    }
}

// FIONREAD reports the bytes waiting in the kernel receive queue and not yet read.
int RawSocket::Unread() const {
    int n = 0;
    ioctl(fd_, FIONREAD, &n);
    return n;
}

// Sleeping before each recv of at most `chunk` bytes imitates a slow reader. Once the blank line
// is found, the bytes already past it count as body. For example, a 120-byte head buffer whose
// blank line ends at byte 100 starts the count at 20. It stops at bodyBytes or when the peer
// closes, and returns the body bytes counted.
size_t RawSocket::ReadBodyPaced(size_t chunk, std::chrono::milliseconds every, size_t bodyBytes) {
    std::string head = std::exchange(buffered_, "");
    size_t body = 0;
    bool inBody = false;
    std::vector<char> buffer(chunk);
    while (fd_ >= 0 && body < bodyBytes) {
        if (!inBody) {
            const size_t end = head.find("\r\n\r\n");
            if (end != std::string::npos) {
                inBody = true;
                body = head.size() - end - 4;
                continue;
            }
        }
        if (every.count() > 0) std::this_thread::sleep_for(every);
        const ssize_t n = recv(fd_, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        if (inBody) body += static_cast<size_t>(n);
        else head.append(buffer.data(), static_cast<size_t>(n));
    }
    return body;
}

fs::path WebFolderWithData(const fs::path& parent, uintmax_t bytes) {
    const fs::path web = parent / "web";
    fs::create_directories(web);
    std::ofstream(web / "index.html") << "<!doctype html><title>Grostan</title>";
    std::ofstream(web / "grostan.data").close();
    // resize_file fills the empty file with zero bytes up to the requested size.
    fs::resize_file(web / "grostan.data", bytes);
    return web;
}

std::string DataRequest() { return "GET /grostan.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// Samples every 100 ms. It succeeds once every reader holds unread bytes and the total stays
// unchanged for three samples in a row. `last` starts at -1, so the first sample can never count
// as unchanged.
bool QueuesSettle(const std::vector<std::unique_ptr<RawSocket>>& readers, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int64_t last = -1;
    int still = 0;
    while (Clock::now() < deadline) {
        int64_t held = 0;
        bool all = true;
        for (const auto& r : readers) {
            const int n = r->Unread();
            held += n;
            all = all && n > 0;
        }
        still = all && held == last ? still + 1 : 0;
        if (still == 3) return true;
        last = held;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The TCP line of sockstat gives "mem" in pages, so it is multiplied by the page size. The 5 skips
// " mem ". It returns -1 if no such line exists.
int64_t TcpKernelBytes() {
    std::ifstream in("/proc/net/sockstat");
    std::string line;
    while (std::getline(in, line)) {
        const size_t mem = line.find(" mem ");
        if (line.rfind("TCP:", 0) == 0 && mem != std::string::npos)
            return std::stoll(line.substr(mem + 5)) * sysconf(_SC_PAGESIZE);
    }
    return -1;
}

// Each extra header must end in "\r\n". The final "\r\n" closes the head.
std::string PageRequest(const std::string& extraHeaders) {
    return "GET /cgi/version.pl?prg=Brimlak&show&type=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

// A program still running at the time-out is killed and reaped, and -1 is returned.
int RunProgram(const std::vector<std::string>& argv, const fs::path& output, int timeoutMs) {
    const pid_t pid = Spawn(argv, output);
    const int status = WaitFor(pid, timeoutMs);
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return status;
}

pid_t StartProgram(const std::vector<std::string>& argv, const fs::path& output) { return Spawn(argv, output); }

int WaitProgram(pid_t pid, int timeoutMs) { return WaitFor(pid, timeoutMs); }

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields are joined with '|' in a fixed order. Padding with '0' until the length is a multiple
// of five puts the padding after "z=", which is the last field. For example, a 63-character
// payload gets two zeros and becomes 65.
std::string EncodedSubmission(const std::string& name, const std::string& score, char key, const std::string& token,
                              const std::string& add) {
    std::string payload =
        "type=0|name=" + name + "|score=" + score + "|key=" + std::string(1, key) + "|p=" + token + "|add=" + add + "|z=";
    while (payload.size() % 5 != 0) payload += '0';
    return EncodeText(payload);
}

}  // namespace grostan::test

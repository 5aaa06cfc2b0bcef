#pragma once
// The real grostan-server run as child processes on 127.0.0.1, each on a
// port of its own choosing, all sharing one fresh database: an SQLite file
// in a temporary folder, or, when GROSTAN_TEST_PG_URL names a throw-away
// PostgreSQL cluster, a new database in it.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/score_store.h"

namespace grostan::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A database no other test uses, for the current backend.
class TestDatabase {
public:
    TestDatabase();
    // An SQLite file name or a postgresql:// URL.
    const std::string& Url() const { return url_; }
    bool IsPostgres() const;
    std::unique_ptr<server::ScoreStore> Open() const { return server::OpenScoreStore(url_, 1); }

private:
    TempDir dir_;
    std::string url_;
};

class ServerProcess {
public:
    // Starts the server and waits until it listens; throws when it does not.
    ServerProcess(const std::string& db, const std::vector<std::string>& extraArgs, const std::filesystem::path& log);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    // Resident memory in kB, from /proc.
    long RssKb() const;
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
    void Signal(int signal) const;
    // Waits for the exit; the exit status, or -1 when it did not end in time.
    int Wait(int timeoutMs = 10000);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool ended_ = false;
};

// A raw TCP connection to 127.0.0.1, from any loopback address, for the
// clients a library would never be: trickling, idle, pipelining, hostile.
class RawSocket {
public:
    // `from` is a loopback address such as 127.0.0.7; connects at once.
    explicit RawSocket(int port, const std::string& from = "127.0.0.1");
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool Connected() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Bytes that arrived and are not read yet.
    int Unread() const;
    // False when the peer is gone.
    bool Send(const std::string& bytes);
    void HalfClose();
    // Everything until the peer closes or `timeoutMs` passes.
    std::string ReadAll(int timeoutMs);
    // True when the peer has closed (the end of the stream, or a reset) within `timeoutMs`.
    bool ClosedWithin(int timeoutMs);

    struct Response {
        int status = 0;  // 0: none came
        std::string head, body;
        bool closes = false;  // Connection: close
    };
    // One whole response (Content-Length bodies), or status 0 by `timeoutMs`.
    Response ReadResponse(int timeoutMs);
    // An answer's body read `chunk` bytes at a time, one chunk each `every`,
    // as a slow reader or a slow link takes it: the body bytes that came,
    // until `bodyBytes` or the end of the connection.
    size_t ReadBodyPaced(size_t chunk, std::chrono::milliseconds every, size_t bodyBytes);

private:
    int fd_ = -1;
    std::string buffered_;
};

std::string PageRequest(const std::string& extraHeaders = "");

// A folder of the game's files for web pages, in `parent`, with a data file
// of `bytes` (zeros, made as a hole: quick to make, sent all the same).
std::filesystem::path WebFolderWithData(const std::filesystem::path& parent, uintmax_t bytes);
std::string DataRequest();
// Waits until what the readers hold stops growing (their queues and the
// server's are as full as they get); false at the deadline.
bool QueuesSettle(const std::vector<std::unique_ptr<RawSocket>>& readers, int timeoutMs);
// The kernel's memory for all TCP sockets, in bytes (/proc/net/sockstat).
int64_t TcpKernelBytes();

// Runs a program to its end with output to a file; the exit status, -1 on a
// time-out (the program is then killed).
int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output, int timeoutMs);
// Starts a program with output to a file and returns at once.
pid_t StartProgram(const std::vector<std::string>& argv, const std::filesystem::path& output);
// The exit status of a started program, or -1 while it still runs after `timeoutMs`.
int WaitProgram(pid_t pid, int timeoutMs);

std::string ReadFile(const std::filesystem::path& file);

// The game's submission payload, padded and encoded as the game does.
std::string EncodedSubmission(const std::string& name, const std::string& score, char key, const std::string& token,
                              const std::string& add);

}  // namespace grostan::test

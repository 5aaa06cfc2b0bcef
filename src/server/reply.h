#pragma once
// What a request asks and what it gets, independent of the HTTP library.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace grostan::server {

using QueryParams = std::multimap<std::string, std::string>;

// A file, or one part of it, sent as it lies on disk, by the kernel, instead
// of a body held in memory: a large file costs no memory however many
// clients fetch it. The descriptor is closed with this, unless the HTTP
// library has taken it.
class BodyFile {
public:
    BodyFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~BodyFile();
    BodyFile(const BodyFile&) = delete;
    BodyFile& operator=(const BodyFile&) = delete;

    int Fd() const { return fd_; }
    // The bytes sent: `Size()` of them from `Offset()` on.
    uint64_t Offset() const { return offset_; }
    uint64_t Size() const { return size_; }
    void Part(uint64_t offset, uint64_t size) {
        offset_ = offset;
        size_ = size;
    }
    void Release() { fd_ = -1; }  // the library closes it now

private:
    int fd_;
    uint64_t offset_ = 0;
    uint64_t size_;
};

struct Reply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string outcome;  // one word for the log; never the token or the key
    std::string detail;   // for the log only: why a request could not be served (the database's words)
    // Headers of this answer's own; one named here replaces the front's default of that name.
    std::vector<std::pair<std::string, std::string>> headers;
    std::shared_ptr<BodyFile> file = nullptr;  // sent instead of `body` when set

    uint64_t BodySize() const { return file ? file->Size() : body.size(); }
};

// An answer of `body` as `contentType`, with its one word for the log.
inline Reply MakeReply(int status, std::string contentType, std::string body, std::string outcome) {
    Reply reply;
    reply.status = status;
    reply.contentType = std::move(contentType);
    reply.body = std::move(body);
    reply.outcome = std::move(outcome);
    return reply;
}

// A short answer in plain text: one word, which is also the log's.
inline Reply Word(int status, const std::string& word) { return MakeReply(status, "text/plain; charset=utf-8", word, word); }

}  // namespace grostan::server

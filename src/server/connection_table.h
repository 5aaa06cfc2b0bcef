#pragma once
// The open connections as the front sees them: how many each address holds,
// and by when each must have delivered its next request. A connection that
// misses that moment, by sending nothing or by sending a byte now and then,
// is cut, so slow clients cost a socket for a bounded time and nothing more.
// Times come from the caller, so tests run the table in virtual time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/client_address.h"

namespace grostan::server {

struct ConnectionLimits {
    size_t total = 4000;
    size_t perAddress = 64;   // trusted proxies are not held to it
    int64_t requestMs = 10'000;  // from opening or from the previous answer to a whole request
};

class ConnectionTable {
public:
    using Key = const void*;
    // Called with the table locked, so the connection cannot close meanwhile.
    using Cut = std::function<void(int fd)>;

    ConnectionTable(ConnectionLimits limits, TrustedProxies trusted)
        : limits_(limits), trusted_(std::move(trusted)) {}

    enum class Refusal { None, Total, Address };
    Refusal MayOpen(const std::string& peer) const;

    void Opened(Key key, const std::string& peer, int fd, int64_t nowMs);
    void Closed(Key key);
    // The whole request is in: no deadline while it is answered.
    void RequestIn(Key key);
    // Answered (or given up): the next request's time starts.
    void Answered(Key key, int64_t nowMs);

    // Cuts every connection past its deadline; returns how many, and the
    // peer of one of them in `example`.
    size_t CutLate(int64_t nowMs, const Cut& cut, std::string& example);
    // On stopping: cuts every connection that has no request being answered.
    size_t CutWaiting(const Cut& cut);

    size_t Total() const { return limits_.total; }
    size_t Open() const;
    size_t Answering() const;

private:
    struct Entry {
        std::string peer;
        int fd = -1;
        bool answering = false;
        int64_t deadlineMs = 0;
        bool cut = false;
    };

    const ConnectionLimits limits_;
    const TrustedProxies trusted_;
    mutable std::mutex mutex_;
    std::unordered_map<Key, Entry> entries_;
    std::unordered_map<std::string, size_t> perAddress_;
    size_t answering_ = 0;
};

}  // namespace grostan::server

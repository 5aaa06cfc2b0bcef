#pragma once
// The open connections as the front sees them: how many each address holds,
// by when each must have delivered its next request, and how fast each
// answer is taken. A connection that misses its moment, by sending nothing
// or by sending a byte now and then, is cut, and so is a download that
// crawls, so slow clients cost a socket for a bounded time and nothing more.
// With every place taken, the connection that has waited longest for its
// client makes room for a new one. Times come from the caller, so tests run
// the table in virtual time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "server/client_address.h"

namespace grostan::server {

struct ConnectionLimits {
    size_t total = 4000;
    size_t perAddress = 64;      // per address, per /64 for IPv6; trusted proxies are not held to it
    int64_t requestMs = 10'000;  // from opening or from the previous answer to a whole request
    // An answer whose client takes none of it for this long is cut,
    int64_t idleMs = 5'000;
    // and one taken more slowly than this on average over `rateWindowMs`; 0: never.
    uint64_t minBytesPerSecond = 8 * 1024;
    int64_t rateWindowMs = 20'000;
};

class ConnectionTable {
public:
    using Key = const void*;
    // Called with the table locked, so the connection cannot close meanwhile.
    using Cut = std::function<void(int fd)>;
    // The bytes a socket's client has taken so far, of everything sent on it; nothing when unknown.
    using Progress = std::function<std::optional<uint64_t>(int fd)>;

    // Connections cut to make room that may still be closing, beyond `total`.
    static constexpr size_t kReclaimSlack = 64;
    // An answer still going this long after it started is measured from then
    // on; the many short ones never cost a look at their socket.
    static constexpr int64_t kFirstLookMs = 1000;

    ConnectionTable(ConnectionLimits limits, TrustedProxies trusted)
        : limits_(limits), trusted_(std::move(trusted)) {}

    enum class Refusal { kNone, kTotal, kAddress };
    // Whether a connection from `peer` may open. With every place taken, the
    // connection that has waited longest for its client (idle after an
    // answer, or still without a whole request) is cut to make room, and its
    // peer put in `reclaimed`.
    Refusal Admit(const std::string& peer, const Cut& cut, std::string& reclaimed);

    void Opened(Key key, const std::string& peer, int fd, int64_t nowMs);
    void Closed(Key key);
    // The whole request is in: no deadline while it is answered.
    void RequestIn(Key key);
    // The answer is on its way: should it last, the rate it is taken at counts.
    void Sending(Key key, int64_t nowMs);
    // Answered (or given up): the next request's time starts.
    void Answered(Key key, int64_t nowMs);

    enum class Reason { kNone, kLate, kStalled, kSlow, kReclaimed, kStopping };

    // Each cuts and returns how many, with the peer of one of them in `example`:
    // connections past their request deadline,
    size_t CutLate(int64_t nowMs, const Cut& cut, std::string& example);
    // on stopping, every connection that has no request being answered,
    size_t CutWaiting(const Cut& cut);
    // and at the stop's deadline, all.
    size_t CutAll(const Cut& cut);
    // Answers whose client has taken nothing for the idle time, or less than
    // the least rate over a whole window; the example's reason in `why`.
    struct Cuts {
        size_t count = 0;
        std::string example;
        Reason why = Reason::kNone;
    };
    Cuts CutSlow(int64_t nowMs, const Progress& progress, const Cut& cut);
    // Why the connection was cut, while it is in the table.
    Reason CutReason(Key key) const;

    size_t Total() const { return limits_.total; }
    size_t Open() const;
    size_t Answering() const;

private:
    struct Entry {
        std::string peer;
        std::string block;  // what the per-address budget counts
        int fd = -1;
        bool answering = false;
        int64_t sinceMs = 0;  // waiting for the client since: opened, or last answered
        Reason cut = Reason::kNone;
        bool sending = false;
        bool measured = false;  // the progress below is known
        int64_t windowMs = 0;   // the rate's window: from when, and the progress then
        uint64_t windowBytes = 0;
        int64_t movedMs = 0;  // the progress last seen to move: when, and how far
        uint64_t movedBytes = 0;
    };
    using Entries = std::unordered_map<Key, Entry>;

    // With the lock held.
    void CutEntry(Key key, Entry& e, Reason why, const Cut& cut);
    void StopWaiting(Key key, const Entry& e);

    const ConnectionLimits limits_;
    const TrustedProxies trusted_;
    mutable std::mutex mutex_;
    Entries entries_;
    // The connections waiting for their client, the longest-waiting first.
    std::set<std::pair<int64_t, Key>> waiting_;
    std::unordered_map<std::string, size_t> perAddress_;
    size_t answering_ = 0;
    size_t cutPending_ = 0;
};

}  // namespace grostan::server

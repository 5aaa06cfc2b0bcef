/*
 * Tracks open connections under one mutex: per-address-block counts, a set of those waiting for a
 * request ordered by the time they began waiting, and counts of those answering and those cut but
 * not yet closed. A connection is admitted, Opened, moves to answering on RequestIn, is timed by
 * Sending, returns to waiting on Answered, and leaves on Closed. Cutting calls the Cut callback on
 * the socket and marks the entry, which stays in the table until Closed but no longer takes a
 * slot. CutLate and CutSlow enforce the request and transfer limits; CutWaiting and CutAll serve
 * stopping.
 */
#include "server/connection_table.h"

namespace grostan::server {

// Trusted peers skip the per-address limit; the rest are counted by block, so a whole IPv6 /64
// shares one limit.
ConnectionTable::Refusal ConnectionTable::Admit(const std::string& peer, const Cut& cut, std::string& reclaimed) {
    std::lock_guard lock(mutex_);
    if (!trusted_.Contains(peer)) {
        const auto it = perAddress_.find(AddressBlock(peer));
        if (it != perAddress_.end() && it->second >= limits_.perAddress) return Refusal::kAddress;
    }
    // Cut entries not yet closed take no slot: with total 100, 102 entries of which 3 are cut
    // pending leave 99, so the visitor is admitted.
    if (entries_.size() - cutPending_ < limits_.total) return Refusal::kNone;
    // As a web server reclaims its keep-alive connections: a crowd of idle
    // sockets from many addresses cannot lock a new visitor out.
    if (waiting_.empty() || cutPending_ >= kReclaimSlack) return Refusal::kTotal;
    // waiting_ is ordered by (sinceMs, key), so its first entry has waited longest.
    const Key oldest = waiting_.begin()->second;
    Entry& e = entries_.at(oldest);
    // Set only when a connection is reclaimed.
    reclaimed = e.peer;
    CutEntry(oldest, e, Reason::kReclaimed, cut);
    return Refusal::kNone;
}

void ConnectionTable::Opened(Key key, const std::string& peer, int fd, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Entry entry;
    entry.peer = peer;
    entry.block = AddressBlock(peer);
    entry.fd = fd;
    entry.sinceMs = nowMs;
    const auto [it, added] = entries_.emplace(key, std::move(entry));
    // A key already present is ignored and no count changes.
    if (!added) return;
    ++perAddress_[it->second.block];
    // A new connection waits for its first request from nowMs.
    waiting_.emplace(nowMs, key);
}

void ConnectionTable::Closed(Key key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    const Entry& e = it->second;
    if (e.answering) --answering_;
    // Undoes each counter the entry added to, so the totals stay exact.
    if (e.cut != Reason::kNone) --cutPending_;
    StopWaiting(key, e);
    const auto count = perAddress_.find(e.block);
    // Blocks whose count drops to zero are erased, so the map holds only blocks with open
    // connections.
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    entries_.erase(it);
}

void ConnectionTable::RequestIn(Key key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    // Only the first request of a response counts; leaving waiting_ keeps CutLate off a connection
    // being answered.
    if (it == entries_.end() || it->second.answering) return;
    StopWaiting(key, it->second);
    it->second.answering = true;
    ++answering_;
}

void ConnectionTable::Sending(Key key, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    e.sending = true;
    // Restarts measurement: CutSlow takes no baseline until kFirstLookMs after this.
    e.measured = false;
    e.windowMs = nowMs;
}

void ConnectionTable::Answered(Key key, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    if (e.answering) --answering_;
    e.answering = false;
    e.sending = false;
    StopWaiting(key, e);
    e.sinceMs = nowMs;
    // The connection waits again from now for its next request, unless it was already cut.
    if (e.cut == Reason::kNone) waiting_.emplace(nowMs, key);
}

size_t ConnectionTable::CutLate(int64_t nowMs, const Cut& cut, std::string& example) {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    // Ordered by wait start, so the loop stops at the first entry not yet late; with requestMs
    // 10000 an entry waiting since 5000 is cut at 15000.
    while (!waiting_.empty() && waiting_.begin()->first + limits_.requestMs <= nowMs) {
        const Key key = waiting_.begin()->second;
        Entry& e = entries_.at(key);
        // CutEntry removes the key from waiting_, so the loop moves on.
        CutEntry(key, e, Reason::kLate, cut);
        example = e.peer;
        ++count;
    }
    return count;
}

ConnectionTable::Cuts ConnectionTable::CutSlow(int64_t nowMs, const Progress& progress, const Cut& cut) {
    std::lock_guard lock(mutex_);
    Cuts cuts;
    const auto cutFor = [&](Key key, Entry& e, Reason why) {
        CutEntry(key, e, why, cut);
        cuts.example = e.peer;
        cuts.why = why;
        ++cuts.count;
    };
    for (auto& [key, e] : entries_) {
        if (!e.sending || e.cut != Reason::kNone) continue;
        if (!e.measured) {
            // The first look only records a baseline of bytes and times; judging starts at the
            // next call.
            if (nowMs - e.windowMs < kFirstLookMs) continue;
            const std::optional<uint64_t> first = progress(e.fd);
            if (!first) continue;
            e.measured = true;
            e.windowMs = e.movedMs = nowMs;
            e.windowBytes = e.movedBytes = *first;
            continue;
        }
        const std::optional<uint64_t> now = progress(e.fd);
        // An entry whose progress cannot be read is left for a later call.
        if (!now) continue;
        if (*now != e.movedBytes) {
            e.movedMs = nowMs;
            e.movedBytes = *now;
        } else if (nowMs - e.movedMs >= limits_.idleMs) {
            cutFor(key, e, Reason::kStalled);
            continue;
        }
        const int64_t elapsed = nowMs - e.windowMs;
        // A rate of 0 disables the check; a window shorter than rateWindowMs is not judged yet.
        if (limits_.minBytesPerSecond == 0 || elapsed < limits_.rateWindowMs) continue;
        // With 1000 bytes per second and 5000 ms elapsed, fewer than 5000 bytes moved in the
        // window cuts it.
        if (*now - e.windowBytes < limits_.minBytesPerSecond * static_cast<uint64_t>(elapsed) / 1000) {
            cutFor(key, e, Reason::kSlow);
            continue;
        }
        // A window that passed starts a new one from here.
        e.windowMs = nowMs;
        e.windowBytes = *now;
    }
    return cuts;
}

size_t ConnectionTable::CutWaiting(const Cut& cut) {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (auto& [key, e] : entries_) {
        // Connections being answered are left to finish.
        if (e.answering || e.cut != Reason::kNone) continue;
        CutEntry(key, e, Reason::kStopping, cut);
        ++count;
    }
    return count;
}

size_t ConnectionTable::CutAll(const Cut& cut) {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (auto& [key, e] : entries_) {
        if (e.cut != Reason::kNone) continue;
        CutEntry(key, e, Reason::kStopping, cut);
        ++count;
    }
    return count;
}

ConnectionTable::Reason ConnectionTable::CutReason(Key key) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    return it == entries_.end() ? Reason::kNone : it->second.cut;
}

size_t ConnectionTable::Open() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

size_t ConnectionTable::Answering() const {
    std::lock_guard lock(mutex_);
    return answering_;
}

// Callers pass only uncut entries (waiting_ holds none, the loops check e.cut), so cutPending_
// counts each entry once until Closed.
void ConnectionTable::CutEntry(Key key, Entry& e, Reason why, const Cut& cut) {
    cut(e.fd);
    StopWaiting(key, e);
    e.cut = why;
    ++cutPending_;
}

// Erases the exact (sinceMs, key) pair; does nothing for an entry not waiting.
void ConnectionTable::StopWaiting(Key key, const Entry& e) { waiting_.erase({e.sinceMs, key}); }

}  // namespace grostan::server

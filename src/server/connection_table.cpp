#include "server/connection_table.h"

namespace grostan::server {

ConnectionTable::Refusal ConnectionTable::MayOpen(const std::string& peer) const {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= limits_.total) return Refusal::Total;
    if (trusted_.Contains(peer)) return Refusal::None;
    const auto it = perAddress_.find(peer);
    return it != perAddress_.end() && it->second >= limits_.perAddress ? Refusal::Address : Refusal::None;
}

void ConnectionTable::Opened(Key key, const std::string& peer, int fd, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    if (!entries_.emplace(key, Entry{peer, fd, false, nowMs + limits_.requestMs}).second) return;
    ++perAddress_[peer];
}

void ConnectionTable::Closed(Key key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.answering) --answering_;
    const auto count = perAddress_.find(it->second.peer);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    entries_.erase(it);
}

void ConnectionTable::RequestIn(Key key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.answering) return;
    it->second.answering = true;
    ++answering_;
}

void ConnectionTable::Answered(Key key, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.answering) --answering_;
    it->second.answering = false;
    it->second.deadlineMs = nowMs + limits_.requestMs;
}

size_t ConnectionTable::CutLate(int64_t nowMs, const Cut& cut, std::string& example) {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (auto& [key, e] : entries_) {
        if (e.answering || e.cut || nowMs < e.deadlineMs) continue;
        cut(e.fd);
        e.cut = true;
        example = e.peer;
        ++count;
    }
    return count;
}

size_t ConnectionTable::CutWaiting(const Cut& cut) {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (auto& [key, e] : entries_) {
        if (e.answering || e.cut) continue;
        cut(e.fd);
        e.cut = true;
        ++count;
    }
    return count;
}

size_t ConnectionTable::Open() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

size_t ConnectionTable::Answering() const {
    std::lock_guard lock(mutex_);
    return answering_;
}

}  // namespace grostan::server

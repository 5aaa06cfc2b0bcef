/*
 * Token-bucket limit per address: Allow, under one mutex, refills the address's bucket for the
 * time since its stamp, then spends one request. A new address arriving when the table holds
 * kMaxAddresses first has fully refilled buckets pruned, at most once a second.
 */
#include "server/rate_limiter.h"

#include <algorithm>

namespace grostan::server {

double RateLimiter::Refilled(const Bucket& bucket, int64_t nowMs) const {
    const double elapsed = static_cast<double>(std::max<int64_t>(0, nowMs - bucket.atMs));
    // With perMinute 10, 6000 ms adds 10 * 6000 / 60000 = 1 request, capped at perMinute.
    return std::min<double>(perMinute_, bucket.left + elapsed * perMinute_ / 60000.0);
}

void RateLimiter::ForgetFullBuckets(int64_t nowMs) {
    if (nowMs - forgottenAtMs_ < 1000) return;
    forgottenAtMs_ = nowMs;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (Refilled(it->second, nowMs) >= perMinute_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

bool RateLimiter::Allow(const std::string& address, int64_t nowMs) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMaxAddresses && !buckets_.count(address)) ForgetFullBuckets(nowMs);
    const auto [it, added] = buckets_.try_emplace(address, Bucket{static_cast<double>(perMinute_), nowMs});
    Bucket& bucket = it->second;
    bucket.left = Refilled(bucket, nowMs);
    // A clock reading earlier than the stamp never moves it back.
    bucket.atMs = std::max(bucket.atMs, nowMs);
    if (bucket.left < 1) return false;
    bucket.left -= 1;
    return true;
}

}  // namespace grostan::server

#pragma once
// Per-address rate limit: a bucket of `perMinute` requests for each address,
// refilled evenly over a minute. Time comes from the caller, so tests run it
// in virtual time.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace grostan::server {

class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // True when the address may go ahead now; takes one request from its bucket.
    bool Allow(const std::string& address, int64_t nowMs);

private:
    struct Bucket {
        double left = 0;
        int64_t atMs = 0;
    };
    // Past this many addresses, full buckets are dropped (at most once a
    // second), so a crowd of addresses cannot grow the table without end.
    static constexpr size_t kMaxAddresses = 10000;

    double Refilled(const Bucket& bucket, int64_t nowMs) const;
    void ForgetFullBuckets(int64_t nowMs);
    int64_t forgottenAtMs_ = 0;

    const int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace grostan::server

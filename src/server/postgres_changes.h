#pragma once
// Tells a server when any server sharing its PostgreSQL database has changed
// the scores: one connection of its own LISTENs on the channel a trigger on
// the table notifies, and answers a ping every second. It never blocks
// (libpq's asynchronous calls and poll with deadlines), so a database that
// stops answering, or a network between that drops everything, makes the
// version unknown within a few seconds instead of hanging anyone, and it
// connects again by itself.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace grostan::server {

inline constexpr const char* kScoresChannel = "grostan_scores";

class PostgresChanges {
public:
    // `conninfo`: a libpq connection string or URL. Starts listening at once.
    PostgresChanges(std::string conninfo, std::chrono::milliseconds timeout);
    ~PostgresChanges();
    PostgresChanges(const PostgresChanges&) = delete;
    PostgresChanges& operator=(const PostgresChanges&) = delete;

    // Changes with every notification and every new connection (changes may
    // have been missed meanwhile); nothing while not listening, or when the
    // database has not answered for a while.
    std::optional<uint64_t> Version() const;
    // A change made here: known at once, before the notification comes back.
    void Bump() { ++version_; }

private:
    class Session;
    void Run();
    // Sleeps until `ms` passes or the stop; false on the stop.
    bool Rest(int ms) const;

    const std::string conninfo_;
    const std::chrono::milliseconds timeout_;
    std::atomic<uint64_t> version_{0};
    std::atomic<int64_t> heardMs_{-1};  // the database's last answer, steady ms; -1 while not listening
    const int wake_;                    // an eventfd that ends the thread's waits
    std::thread thread_;
};

}  // namespace grostan::server

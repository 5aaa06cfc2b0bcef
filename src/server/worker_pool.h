#pragma once
// A few threads for the work that may wait (the store), so the thread
// watching the sockets never does.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace grostan::server {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    // Runs every job already given, then ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(std::function<void()> job);

    // Runs the jobs already given and ends the threads, waiting until
    // `deadline` at most; returns how many are still in a job then (held by
    // a database that never answers). Unless none, the pool must be left
    // alone, never destroyed, and the process end without it.
    size_t StopBy(std::chrono::steady_clock::time_point deadline);

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable work_, ended_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    size_t running_ = 0;  // threads not yet ended
    std::vector<std::thread> threads_;
};

}  // namespace grostan::server

#pragma once
// A few threads for the work that may wait (the store, later the disk), so
// the threads watching the sockets never do.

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

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace grostan::server

/*
 * Runs submitted jobs on a fixed set of threads, which take them in order from a queue shared
 * under one mutex. Stopping sets a flag; each thread then empties the queue before it ends,
 * counting itself down in running_ and signalling ended_.
 */
#include "server/worker_pool.h"

namespace grostan::server {

WorkerPool::WorkerPool(int threads) {
    running_ = static_cast<size_t>(threads);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    work_.notify_one();
}

size_t WorkerPool::StopBy(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    work_.notify_all();
    // On timeout the threads are not joined, because joining one that is stuck in a job would
    // block the caller as well.
    if (!ended_.wait_until(lock, deadline, [this] { return running_ == 0; })) return running_;
    lock.unlock();
    for (std::thread& t : threads_) t.join();
    return 0;
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Reached only when stopping_ is set and the queue is empty, so every job queued
            // before stopping is run first.
            if (jobs_.empty()) {
                --running_;
                ended_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace grostan::server

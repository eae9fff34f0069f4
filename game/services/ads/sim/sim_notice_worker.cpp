/*
 * Passes posted closures from a producer to whoever runs them, first in, first out. Post appends
 * to one queue under the mutex; Run drains it on a thread that the first Post starts, or, without
 * a thread of its own, RunHere drains it from AwaitIdle and the destructor. AwaitIdle compares two
 * counters, posted and done, to tell when the thread has caught up.
 */
#include "game/services/ads/sim/sim_notice_worker.h"

#include <chrono>

namespace ZeoMobileAds::Sim {

SimNoticeWorker::~SimNoticeWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (!ownThread_) RunHere();
}

void SimNoticeWorker::Post(std::function<void()> notice) {
    {
        std::lock_guard lock(mutex_);
        if (ownThread_ && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
        queue_.push_back(std::move(notice));
        posted_.fetch_add(1, std::memory_order_relaxed);
    }
    wake_.notify_one();
}

void SimNoticeWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end the loop: notices still queued at destruction run before the
        // join returns.
        if (queue_.empty()) return;
        auto notice = std::move(queue_.front());
        queue_.pop_front();
        // The lock is released around the call, so a notice may itself Post without deadlocking.
        lock.unlock();
        notice();
        done_.fetch_add(1, std::memory_order_relaxed);
        lock.lock();
    }
}

void SimNoticeWorker::RunHere() {
    for (;;) {
        std::function<void()> notice;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            notice = std::move(queue_.front());
            queue_.pop_front();
        }
        notice();
        done_.fetch_add(1, std::memory_order_relaxed);
    }
}

bool SimNoticeWorker::AwaitIdle(double timeoutSeconds) {
    if (!ownThread_) {
        RunHere();
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (done_.load(std::memory_order_relaxed) < posted_.load(std::memory_order_relaxed)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace ZeoMobileAds::Sim

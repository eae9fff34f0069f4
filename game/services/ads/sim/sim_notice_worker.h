#pragma once
// The simulated SDK's own thread: notices posted here run on it, in order, as a real
// SDK's callbacks can. Nothing waits for them on the main thread; the adapter must hand
// them over itself. `AwaitIdle` is for tests and the headless driver, to make frame
// counts reproducible: it waits through a relaxed counter, which gives the caller no
// ordering with the notices' writes, so a missing hand-over still shows under
// ThreadSanitizer.
//
// Where the platform gives no threads (the browser build), the notices wait in the
// queue and `AwaitIdle` runs them on the caller's thread: the frame's last step, where
// the desktop waits for its thread, so they are seen on the same frame and nothing
// blocks.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ZeoMobileAds::Sim {

class SimNoticeWorker {
public:
    // Whether this build can start a thread of its own.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kThreads = false;
#else
    static constexpr bool kThreads = true;
#endif
    // `ownThread` false: the notices run in `AwaitIdle` (and when the worker goes).
    explicit SimNoticeWorker(bool ownThread = kThreads) : ownThread_(ownThread) {}
    SimNoticeWorker(const SimNoticeWorker&) = delete;
    SimNoticeWorker& operator=(const SimNoticeWorker&) = delete;
    // Runs what is queued, then joins.
    ~SimNoticeWorker();

    void Post(std::function<void()> notice);
    // True when every posted notice has run (false after `timeoutSeconds` of wall time).
    bool AwaitIdle(double timeoutSeconds = 5.0);

private:
    void Run();
    // Without a thread: runs the queue here, notices posted meanwhile included.
    void RunHere();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    const bool ownThread_;
    bool stopping_ = false;
    std::thread thread_;
    std::atomic<uint64_t> posted_{0};
    std::atomic<uint64_t> done_{0};
};

}  // namespace ZeoMobileAds::Sim

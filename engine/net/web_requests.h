#pragma once
// Web requests for the running engine. Transfers run on one worker thread (curl multi);
// finished ones are handed back in the platform-events step of the next frame, where
// their operation is marked done and its callback runs, on the main thread.
//
//   auto op = WebRequests::Send(WebRequest::Get(url, 2000),
//                               [](const WebResponse& r) { if (r.ok()) Use(r.text); });
//
// The service belongs to the engine (Engine::Service<WebRequests>()); requests still
// in flight when the engine goes are aborted without callbacks.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_operation.h"
#include "engine/net/web_response.h"

namespace engine {

class WebRequests final : public EngineService {
public:
    WebRequests();
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Through the running engine's service.
    static std::shared_ptr<WebRequestOperation> Send(WebRequest request,
                                                     WebRequestOperation::Callback onCompleted = {});
    // Holds the calling thread until the transfer ends. Needs no engine (tools, tests).
    static WebResponse SendBlocking(const WebRequest& request);

    std::shared_ptr<WebRequestOperation> Start(WebRequest request, WebRequestOperation::Callback onCompleted = {});

    // Requests started and not yet handed back.
    size_t pendingCount() const;
    // Blocks until a finished transfer waits to be handed back, or `timeout` passes.
    // For tools and tests that step frames while a request runs instead of spinning.
    bool WaitForCompletion(std::chrono::milliseconds timeout);
    // Blocks until no transfer runs any more (every request started has finished and
    // waits to be handed back, or none is pending), or `timeout` passes; true when so.
    // Fixed-step drivers call it before a frame, so a frame never runs while the
    // network is still answering.
    bool WaitUntilSettled(std::chrono::milliseconds timeout);

private:
    struct Finished {
        std::shared_ptr<WebRequestOperation> op;
        WebResponse response;
    };
    void WorkerLoop();
    void DeliverFinished();  // main thread, platform-events step

    Engine* engine_ = nullptr;
    int hookId_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable finishedCv_;
    std::deque<std::shared_ptr<WebRequestOperation>> incoming_;
    std::vector<Finished> finished_;
    std::vector<std::shared_ptr<WebRequestOperation>> orphans_;  // in flight when the worker stopped
    size_t pending_ = 0;
    bool stop_ = false;
    void* multi_ = nullptr;  // CURLM*, owned by the worker
    std::thread worker_;
};

}  // namespace engine

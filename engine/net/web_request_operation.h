#pragma once
// A request in flight, shared by the caller and the request service. Its response is
// filled, and its callback run, on the main thread in the platform-events step of a
// frame; until then `isDone()` is false. Routines wait on it with
//   co_await WaitUntil([op] { return op->isDone(); });
#include <atomic>
#include <functional>
#include <string>

#include "engine/net/web_request.h"
#include "engine/net/web_response.h"

namespace engine {

class WebRequestOperation {
public:
    using Callback = std::function<void(const WebResponse&)>;

    WebRequestOperation(WebRequest request, Callback onCompleted);

    const WebRequest& request() const { return request_; }
    bool isDone() const { return response_.isDone(); }
    // Valid once isDone().
    const WebResponse& response() const { return response_; }

    // Stops the transfer; the callback is not called. Safe to call at any time.
    void Abort();
    bool aborted() const { return aborted_.load(); }

private:
    friend class WebRequests;
    // Main thread: stores the worker's response and runs the callback once.
    void Complete(WebResponse response);

    WebRequest request_;
    Callback onCompleted_;
    WebResponse response_;
    std::atomic<bool> aborted_{false};
};

}  // namespace engine

// The engine's web requests in the browser: each transfer is one fetch of the page,
// its body read piece by piece as it arrives (kestrel_web_fetch in kestrel_library.js)
// and cut off as soon as it passes the request's limit, as the desktop's transfers are.
// Finished ones wait, as on the desktop, for the platform-events step of the next frame,
// where their operation is marked done and its callback runs. The desktop's worker
// thread and curl handle stay unused here; the page has no way to hold the main thread
// for a transfer, so the blocking form and the waits answer at once.
#include <emscripten.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/response_body.h"
#include "engine/net/web_requests.h"
#include "engine/platform/web/page_calls.h"

namespace engine {
namespace fetch_detail {

// How a fetch of kestrel_library.js ended.
enum Outcome { kComplete = 0, kNoConnection = 1, kTimedOut = 2, kStopped = 3 };

struct Transfer {
    WebRequests* owner = nullptr;
    std::shared_ptr<WebRequestOperation> op;
    ResponseBody body;
};

std::map<int, Transfer>& Transfers() {
    static std::map<int, Transfer> transfers;
    return transfers;
}

// The live services; a fetch that answers after its service went finds its owner gone
// here and is dropped.
std::vector<WebRequests*>& LiveServices() {
    static std::vector<WebRequests*> live;
    return live;
}

bool Live(const WebRequests* owner) {
    const auto& live = LiveServices();
    return std::find(live.begin(), live.end(), owner) != live.end();
}

WebResponse Refused(std::string why) {
    WebResponse response;
    response.result = WebRequestResult::ConnectionError;
    response.error = std::move(why);
    return response;
}

// Hands a finished transfer to its service (set by the service, which may reach its own
// queues).
using EndFn = void (*)(WebRequests&, const std::shared_ptr<WebRequestOperation>&, WebResponse);
EndFn& EndHandler() {
    static EndFn handler = nullptr;
    return handler;
}

WebResponse ResponseOf(Transfer& t, int status, const char* statusText, int outcome) {
    if (t.body.tooLong()) return Refused(t.body.TooLongError());
    if (outcome == kTimedOut) {
        WebResponse response =
            Refused("the request timed out after " + std::to_string(t.op->request().timeoutMs) + " ms");
        response.timedOut = true;
        return response;
    }
    if (outcome != kComplete) return Refused("Cannot connect to destination host");
    WebResponse response;
    response.responseCode = status;
    response.text = std::move(t.body.text());
    if (status >= 400) {
        response.result = WebRequestResult::ProtocolError;
        response.error = "HTTP/1.1 " + std::to_string(status) + " " + statusText;
    } else {
        response.result = WebRequestResult::Success;
    }
    return response;
}

}  // namespace fetch_detail

WebRequests::WebRequests() : engine_(&Engine::Current()) {
    fetch_detail::LiveServices().push_back(this);
    fetch_detail::EndHandler() = [](WebRequests& self, const std::shared_ptr<WebRequestOperation>& op,
                                    WebResponse response) {
        auto it = std::find(self.incoming_.begin(), self.incoming_.end(), op);
        if (it != self.incoming_.end()) self.incoming_.erase(it);
        self.finished_.push_back({op, std::move(response)});
    };
    hookId_ = engine_->AddPhaseHook(FramePhase::PlatformEvents, [this] { DeliverFinished(); });
}

WebRequests::~WebRequests() {
    auto& live = fetch_detail::LiveServices();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    engine_->RemovePhaseHook(hookId_);
    for (auto& f : finished_) f.op->Abort();
    for (auto& op : incoming_) op->Abort();
}

std::shared_ptr<WebRequestOperation> WebRequests::Send(WebRequest request, WebRequestOperation::Callback onCompleted) {
    return Engine::Current().Service<WebRequests>().Start(std::move(request), std::move(onCompleted));
}

WebResponse WebRequests::SendBlocking(const WebRequest&) {
    return fetch_detail::Refused("a blocking request cannot run in the browser");
}

std::shared_ptr<WebRequestOperation> WebRequests::Start(WebRequest request, WebRequestOperation::Callback onCompleted) {
    auto op = std::make_shared<WebRequestOperation>(std::move(request), std::move(onCompleted));
    ++pending_;
    if (auto fault = op->request().CredentialFault(); !fault.empty()) {
        Debug::LogWarning("[WebRequests] " + fault);
        finished_.push_back({op, fetch_detail::Refused(fault)});
        return op;
    }
    incoming_.push_back(op);  // in flight; taken out when it answers

    static int lastId = 0;
    const int id = ++lastId;
    const WebRequest& r = op->request();
    fetch_detail::Transfers().emplace(id, fetch_detail::Transfer{this, op, ResponseBody(r.maxBodyBytes)});
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : r.headers) headers.push_back({name, value});
    const bool post = r.method == HttpMethod::Post;
    kestrel_web_fetch(id, post ? "POST" : "GET", r.url.c_str(),
                      headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
                      post ? r.body.data() : nullptr, post ? static_cast<int>(r.body.size()) : 0,
                      r.timeoutMs > 0 ? r.timeoutMs : 0);
    return op;
}

size_t WebRequests::pendingCount() const { return pending_; }

bool WebRequests::WaitForCompletion(std::chrono::milliseconds) { return !finished_.empty(); }

bool WebRequests::WaitUntilSettled(std::chrono::milliseconds) { return finished_.size() >= pending_; }

void WebRequests::WorkerLoop() {}

void WebRequests::DeliverFinished() {
    if (finished_.empty()) return;
    std::vector<Finished> ready;
    ready.swap(finished_);
    pending_ -= std::min(pending_, ready.size());
    // Callbacks may start new requests.
    for (auto& f : ready) f.op->Complete(std::move(f.response));
}
}  // namespace engine

extern "C" {

// A piece of a fetch's body: 1 to read on, 0 to stop the transfer (the body passed its
// limit, or nobody waits for it any more).
EMSCRIPTEN_KEEPALIVE int kestrel_fetch_chunk(int id, const char* data, int bytes) {
    using namespace engine::fetch_detail;
    auto it = Transfers().find(id);
    if (it == Transfers().end()) return 0;
    Transfer& t = it->second;
    if (!Live(t.owner) || t.op->aborted()) return 0;
    return t.body.Append(data, static_cast<size_t>(std::max(0, bytes))) ? 1 : 0;
}

// The end of a fetch: its status and status text (0 and "" when no response came) and
// how it ended (fetch_detail::Outcome).
EMSCRIPTEN_KEEPALIVE void kestrel_fetch_end(int id, int status, const char* statusText, int outcome) {
    using namespace engine::fetch_detail;
    auto it = Transfers().find(id);
    if (it == Transfers().end()) return;
    Transfer t = std::move(it->second);
    Transfers().erase(it);
    if (!Live(t.owner)) return;
    engine::WebResponse response = t.op->aborted() ? engine::WebResponse{} : ResponseOf(t, status, statusText, outcome);
    EndHandler()(*t.owner, t.op, std::move(response));
}

}  // extern "C"

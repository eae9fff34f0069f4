// The engine's web requests in the browser: each transfer is one fetch of the page
// (emscripten's fetch interface), answered by the browser between frames. Finished ones
// wait, as on the desktop, for the platform-events step of the next frame, where their
// operation is marked done and its callback runs. The desktop's worker thread and curl
// handle stay unused here; the page has no way to hold the main thread for a transfer,
// so the blocking form and the waits answer at once.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/net/web_requests.h"

namespace engine {
namespace fetch_detail {

struct Transfer {
    WebRequests* owner = nullptr;
    std::shared_ptr<WebRequestOperation> op;
    std::vector<std::string> headerText;
    std::vector<const char*> headerList;
};

// The transfers started by a live service; a fetch that answers after its service went
// finds its owner gone here and is dropped.
std::vector<WebRequests*>& LiveServices() {
    static std::vector<WebRequests*> live;
    return live;
}

WebResponse Refused(std::string why) {
    WebResponse response;
    response.result = WebRequestResult::ConnectionError;
    response.error = std::move(why);
    return response;
}

// The browser hands the whole body over at the end; one past the request's limit fails
// as on the desktop, where the transfer is cut off at the limit.
WebResponse ResponseOf(const emscripten_fetch_t* fetch, size_t maxBodyBytes) {
    if (static_cast<uint64_t>(fetch->numBytes) > maxBodyBytes)
        return Refused("the response body is longer than the limit of " + std::to_string(maxBodyBytes) + " bytes");
    WebResponse response;
    response.responseCode = fetch->status;
    if (fetch->data && fetch->numBytes > 0) response.text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (fetch->status == 0) {
        response.result = WebRequestResult::ConnectionError;
        response.error = "Cannot connect to destination host";
    } else if (fetch->status >= 400) {
        response.result = WebRequestResult::ProtocolError;
        response.error = "HTTP/1.1 " + std::to_string(fetch->status) + " " + fetch->statusText;
    } else {
        response.result = WebRequestResult::Success;
    }
    return response;
}

}  // namespace fetch_detail

WebRequests::WebRequests() : engine_(&Engine::Current()) {
    fetch_detail::LiveServices().push_back(this);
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

    auto* transfer = new fetch_detail::Transfer{this, op, {}, {}};
    const WebRequest& r = op->request();
    for (const auto& [name, value] : r.headers) {
        transfer->headerText.push_back(name);
        transfer->headerText.push_back(value);
    }
    for (const auto& text : transfer->headerText) transfer->headerList.push_back(text.c_str());
    transfer->headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, r.method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = r.timeoutMs > 0 ? static_cast<unsigned>(r.timeoutMs) : 0;
    attr.requestHeaders = transfer->headerList.data();
    if (r.method == HttpMethod::Post) {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    attr.userData = transfer;
    auto done = [](emscripten_fetch_t* fetch) {
        std::unique_ptr<fetch_detail::Transfer> t(static_cast<fetch_detail::Transfer*>(fetch->userData));
        auto& live = fetch_detail::LiveServices();
        if (std::find(live.begin(), live.end(), t->owner) != live.end()) {
            WebRequests& self = *t->owner;
            auto it = std::find(self.incoming_.begin(), self.incoming_.end(), t->op);
            if (it != self.incoming_.end()) self.incoming_.erase(it);
            self.finished_.push_back({t->op, t->op->aborted()
                                                 ? WebResponse{}
                                                 : fetch_detail::ResponseOf(fetch, t->op->request().maxBodyBytes)});
        }
        emscripten_fetch_close(fetch);
    };
    attr.onsuccess = done;
    attr.onerror = done;
    emscripten_fetch(&attr, r.url.c_str());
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

/*
 * Runs transfers on one worker thread around a curl multi handle and hands the results back in a
 * frame's PlatformEvents phase. Start queues an operation in incoming_ and wakes the worker, which
 * takes the queue, drives the transfers and moves ended ones to finished_; DeliverFinished empties
 * that list and completes the operations. While the worker runs, mutex_ guards the queues,
 * pending_ and stop_, and the curl work is done outside it. An operation counts in pending_ from
 * Start until DeliverFinished takes it, which is what the two wait methods rely on.
 */
#include "engine/net/web_requests.h"

#include <curl/curl.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/net/curl_transfer.h"

namespace engine {
namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// How long the worker sleeps in curl when nothing happens; bounds how late an abort
// is noticed.
constexpr int kPollMs = 50;

}  // namespace

WebRequests::WebRequests() : engine_(&Engine::Current()) {
    CurlTransfer::GlobalInit();
    multi_ = curl_multi_init();
    hookId_ = engine_->AddPhaseHook(FramePhase::PlatformEvents, [this] { DeliverFinished(); });
    // Started last, because WorkerLoop reads multi_ without taking the lock.
    worker_ = std::thread([this] { WorkerLoop(); });
}

WebRequests::~WebRequests() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (multi_) curl_multi_wakeup(Multi(multi_));
    if (worker_.joinable()) worker_.join();
    engine_->RemovePhaseHook(hookId_);
    // Nobody is left to hand these back to: mark them aborted (no callbacks).
    for (auto& op : incoming_) op->Abort();
    for (auto& f : finished_) f.op->Abort();
    for (auto& op : orphans_) op->Abort();
    // Must follow the join: by then the worker has taken its easy handles out of the multi handle
    // and destroyed its transfers.
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

std::shared_ptr<WebRequestOperation> WebRequests::Send(WebRequest request, WebRequestOperation::Callback onCompleted) {
    return Engine::Current().Service<WebRequests>().Start(std::move(request), std::move(onCompleted));
}

WebResponse WebRequests::SendBlocking(const WebRequest& request) {
    if (auto fault = request.CredentialFault(); !fault.empty()) Debug::LogWarning("[WebRequests] " + fault);
    CurlTransfer transfer(request);
    const CURLcode code = transfer.handle() ? curl_easy_perform(transfer.handle()) : CURLE_FAILED_INIT;
    return transfer.Finish(code);
}

std::shared_ptr<WebRequestOperation> WebRequests::Start(WebRequest request, WebRequestOperation::Callback onCompleted) {
    // Refused in the worker like any failed transfer, so it completes on a later frame.
    if (auto fault = request.CredentialFault(); !fault.empty()) Debug::LogWarning("[WebRequests] " + fault);
    auto op = std::make_shared<WebRequestOperation>(std::move(request), std::move(onCompleted));
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(op);
        ++pending_;
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a
    // request queued just after the worker's swap is not held up.
    if (multi_) curl_multi_wakeup(Multi(multi_));
    return op;
}

size_t WebRequests::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool WebRequests::WaitForCompletion(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    finishedCv_.wait_for(lock, timeout, [this] { return !finished_.empty() || pending_ == 0; });
    return !finished_.empty();
}

bool WebRequests::WaitUntilSettled(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // pending_ also counts what already waits in finished_: with 3 started and 2 finished this
    // waits, at 3 and 3 or 0 and 0 it returns.
    return finishedCv_.wait_for(lock, timeout, [this] { return finished_.size() >= pending_; });
}

void WebRequests::WorkerLoop() {
    struct InFlight {
        std::shared_ptr<WebRequestOperation> op;
        std::unique_ptr<CurlTransfer> transfer;
    };
    std::unordered_map<CURL*, InFlight> inFlight;
    std::vector<Finished> done;

    for (;;) {
        std::deque<std::shared_ptr<WebRequestOperation>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            arrived.swap(incoming_);
        }
        for (auto& op : arrived) {
            auto transfer = std::make_unique<CurlTransfer>(op->request());
            CURL* easy = transfer->handle();
            if (!easy || !multi_ || curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
                done.push_back({op, transfer->Finish(CURLE_FAILED_INIT)});
                continue;
            }
            inFlight.emplace(easy, InFlight{std::move(op), std::move(transfer)});
        }
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            if (it->second.op->aborted()) {
                curl_multi_remove_handle(Multi(multi_), it->first);
                // An aborted operation still passes through finished_, so that DeliverFinished
                // lowers pending_ for it; Complete then ignores the blank response.
                done.push_back({it->second.op, WebResponse{}});
                it = inFlight.erase(it);
            } else {
                ++it;
            }
        }

        int running = 0;
        if (multi_) curl_multi_perform(Multi(multi_), &running);
        int queued = 0;
        while (CURLMsg* msg = multi_ ? curl_multi_info_read(Multi(multi_), &queued) : nullptr) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = inFlight.find(msg->easy_handle);
            if (it == inFlight.end()) continue;
            // Copied first, because the message does not outlive the removal of its handle.
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(Multi(multi_), it->first);
            done.push_back({it->second.op, it->second.transfer->Finish(code)});
            inFlight.erase(it);
        }

        if (!done.empty()) {
            {
                std::lock_guard lock(mutex_);
                for (auto& f : done) finished_.push_back(std::move(f));
            }
            done.clear();
            finishedCv_.notify_all();
        }
        if (multi_) curl_multi_poll(Multi(multi_), nullptr, 0, kPollMs, nullptr);
    }

    // The loop breaks only at the top of a pass, where done is empty, so no ended transfer is
    // dropped here. Handles leave the multi handle before their transfers are destroyed, and the
    // destructor aborts the operations kept in orphans_.
    std::lock_guard lock(mutex_);
    for (auto& [easy, flight] : inFlight) {
        curl_multi_remove_handle(Multi(multi_), easy);
        orphans_.push_back(std::move(flight.op));
    }
}

void WebRequests::DeliverFinished() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        ready.swap(finished_);
        // Lowered before the callbacks run, so a callback that reads pendingCount no longer sees
        // its own batch; the min keeps the unsigned count from wrapping.
        pending_ -= std::min(pending_, ready.size());
    }
    // Callbacks may start new requests; the lock is not held here.
    for (auto& f : ready) f.op->Complete(std::move(f.response));
    finishedCv_.notify_all();
}

}  // namespace engine

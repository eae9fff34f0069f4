#include "engine/net/web_request_operation.h"

#include <utility>

namespace engine {

WebRequestOperation::WebRequestOperation(WebRequest request, Callback onCompleted)
    : request_(std::move(request)), onCompleted_(std::move(onCompleted)) {}

void WebRequestOperation::Abort() {
    if (aborted_.exchange(true) || response_.isDone()) return;
    response_.result = WebRequestResult::ConnectionError;
    response_.error = "Request aborted";
    onCompleted_ = {};
}

void WebRequestOperation::Complete(WebResponse response) {
    if (aborted_.load() || response_.isDone()) return;
    response_ = std::move(response);
    // Moved out first: the callback may drop the last reference to this operation.
    auto callback = std::move(onCompleted_);
    onCompleted_ = {};
    if (callback) callback(response_);
}

}  // namespace engine

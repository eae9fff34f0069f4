#pragma once
// The outcome of a web request: how it ended, the status code, the body and the error.
#include <string>

namespace engine {

enum class WebRequestResult {
    InProgress,       // not finished yet
    Success,          // a response with status below 400
    ConnectionError,  // no response: refused, unreachable, time-out, bad address, aborted
    ProtocolError,    // the server answered with status 400 or above
};

struct WebResponse {
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;  // 0 when no response arrived
    std::string text;       // response body (also kept for HTTP errors)
    std::string error;      // empty on success; "HTTP/1.1 404 Not Found" style for HTTP errors
    bool timedOut = false;

    bool isDone() const { return result != WebRequestResult::InProgress; }
    bool isNetworkError() const { return result == WebRequestResult::ConnectionError; }
    bool isHttpError() const { return result == WebRequestResult::ProtocolError; }
    bool ok() const { return result == WebRequestResult::Success; }
};

}  // namespace engine

#pragma once
// What to send: method, address, body, headers and a time-out. A plain value; hand it
// to WebRequests::Send (completed on the main thread inside a frame) or to
// WebRequests::SendBlocking (tools and maintenance, holds the calling thread).
//
//   auto op = WebRequests::Send(WebRequest::Get(url), [](const WebResponse& r) { ... });
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct WebRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;  // POST only
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole transfer, connection included. 0 waits for ever (tools only).
    int timeoutMs = 30000;
    // A PEM file of the certificate authorities that vouch for an https server, used
    // instead of the system's (a private service). Peer and host are verified either way.
    std::string caFile;

    static WebRequest Get(std::string url, int timeoutMs = 30000);
    static WebRequest Post(std::string url, std::string body, std::string contentType = "application/json",
                           int timeoutMs = 30000);
    WebRequest& SetRequestHeader(std::string name, std::string value);

    // Form encoding (application/x-www-form-urlencoded) of the UTF-8 bytes of `text`:
    // letters, digits and "*-._" stay, a space becomes "+", every other byte "%XX".
    static std::string EscapeURL(std::string_view text);
};

}  // namespace engine

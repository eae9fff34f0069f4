#pragma once
// What to send: method, address, body, headers and a time-out. A plain value; hand it
// to WebRequests::Send (completed on the main thread inside a frame) or to
// WebRequests::SendBlocking (tools and maintenance, holds the calling thread).
//
//   auto op = WebRequests::Send(WebRequest::Get(url), [](const WebResponse& r) { ... });
#include <cstddef>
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
    // The longest response body this use takes. A longer one ends the transfer at once
    // and fails as a connection error, so a server that streams for ever is cut off.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    static constexpr std::size_t kDefaultMaxBodyBytes = 1u << 20;

    static WebRequest Get(std::string url, int timeoutMs = 30000);
    static WebRequest Post(std::string url, std::string body, std::string contentType = "application/json",
                           int timeoutMs = 30000);
    WebRequest& SetRequestHeader(std::string name, std::string value);
    WebRequest& SetMaxBodyBytes(std::size_t bytes);

    // Why this request may not be sent, or empty when it may: credentials (an
    // authorization, cookie, token or key header, or a password in the address) travel
    // only over https, or to this machine's loopback address.
    std::string CredentialFault() const;
    bool CarriesCredentials() const;

    // Form encoding (application/x-www-form-urlencoded) of the UTF-8 bytes of `text`:
    // letters, digits and "*-._" stay, a space becomes "+", every other byte "%XX".
    static std::string EscapeURL(std::string_view text);
};

}  // namespace engine

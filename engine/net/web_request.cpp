/*
 * Builds WebRequest values and form-encodes text; nothing is sent here.
 */
#include "engine/net/web_request.h"

namespace engine {

WebRequest WebRequest::Get(std::string url, int timeoutMs) {
    WebRequest request;
    request.url = std::move(url);
    request.timeoutMs = timeoutMs;
    return request;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType, int timeoutMs) {
    WebRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.timeoutMs = timeoutMs;
    if (!contentType.empty()) request.headers.emplace_back("Content-Type", std::move(contentType));
    return request;
}

WebRequest& WebRequest::SetRequestHeader(std::string name, std::string value) {
    // A header already set under exactly this name has its value replaced, so repeated calls do
    // not add duplicates.
    for (auto& [n, v] : headers)
        if (n == name) {
            v = std::move(value);
            return *this;
        }
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string WebRequest::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three characters for one byte, so the string does not have to grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, a byte above 0x7F would be negative and index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                          c == '-' || c == '.' || c == '_';
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High four bits first, then the low four: '/' is 0x2F and becomes "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

}  // namespace engine

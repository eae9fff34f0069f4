/*
 * Builds web requests as plain values and decides whether the credentials one carries may travel
 * to its address. The factories and setters fill fields without judging them; the check runs when
 * CredentialFault is called, on the headers and address as they then stand. It looks for a
 * credential header or a password in the address, accepts https or a loopback host, and otherwise
 * returns a sentence to report. Header and host names are compared in lower case.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/net/url_parts.h"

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
    // A header stored under exactly this name is overwritten in place, so a Content-Type set after
    // Post replaces the one Post added.
    for (auto& [n, v] : headers)
        if (n == name) {
            v = std::move(value);
            return *this;
        }
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::SetMaxBodyBytes(std::size_t bytes) {
    maxBodyBytes = bytes;
    return *this;
}

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsCredentialHeader(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "authorization" || n == "proxy-authorization" || n == "cookie") return true;
    // Matching any part of the name catches variants such as X-Api-Key or X-Auth-Token.
    for (std::string_view part : {"token", "api-key", "apikey", "secret", "password"})
        if (n.find(part) != std::string::npos) return true;
    return false;
}

bool IsLoopbackHost(std::string host) {
    host = Lower(host);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (!host.starts_with("127.")) return false;
    int parts = 2;  // "127." holds the first dot
    for (std::size_t i = 4; i < host.size(); ++i) {
        if (host[i] == '.') ++parts;
        else if (!std::isdigit(static_cast<unsigned char>(host[i]))) return false;
    }
    return parts == 4 && host.back() != '.';
}

}  // namespace

bool WebRequest::CarriesCredentials() const {
    return std::any_of(headers.begin(), headers.end(), [](const auto& h) { return IsCredentialHeader(h.first); }) ||
           SplitUrl(url).password;
}

std::string WebRequest::CredentialFault() const {
    const auto header =
        std::find_if(headers.begin(), headers.end(), [](const auto& h) { return IsCredentialHeader(h.first); });
    const UrlParts parts = SplitUrl(url);
    if (header == headers.end() && !parts.password) return {};
    // Names the header but leaves out its value, because WebRequests writes this text to the log.
    const std::string what = header != headers.end() ? "the " + header->first + " header" : "a password";
    if (!parts.ok) return "refused to send " + what + " to an address that cannot be read";
    if (parts.scheme == "https" || IsLoopbackHost(parts.host)) return {};
    return "refused to send " + what + " over plain " + parts.scheme + " to " + parts.host + "; credentials need https";
}

std::string WebRequest::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                          c == '-' || c == '.' || c == '_';
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            // The high half of the byte comes first: '/' is 0x2F and becomes %2F, and the UTF-8
            // pair C3 A9 becomes %C3%A9.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

}  // namespace engine

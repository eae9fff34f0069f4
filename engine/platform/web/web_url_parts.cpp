// SplitUrl in the browser: the page's URL parser, which is the one its fetch uses.
#include <vector>

#include "engine/net/url_parts.h"
#include "engine/platform/web/page_calls.h"

namespace engine {

UrlParts SplitUrl(const std::string& url) {
    UrlParts parts;
    // A host name is at most 253 characters; an IPv6 address in brackets far less.
    std::vector<char> scheme(64), host(512);
    const int result = kestrel_web_split_url(url.c_str(), scheme.data(), static_cast<int>(scheme.size()), host.data(),
                                             static_cast<int>(host.size()));
    if (result < 0) return parts;
    parts.scheme = scheme.data();
    parts.host = host.data();
    parts.password = result == 1;
    parts.ok = !parts.scheme.empty() && !parts.host.empty();
    return parts;
}

}  // namespace engine

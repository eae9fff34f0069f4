/*
 * Parses an address through libcurl's URL API and copies out the parts; an unreadable address
 * returns the defaults, with ok false.
 */
#include "engine/net/url_parts.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

UrlParts SplitUrl(const std::string& url) {
    UrlParts parts;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return parts;
    const auto get = [&](CURLUPart what, std::string& into) {
        char* text = nullptr;
        if (curl_url_get(u.get(), what, &text, 0) != CURLUE_OK) return false;
        into = text;
        // curl_url_get hands over an allocated string, so it is copied and then freed here.
        curl_free(text);
        return true;
    };
    std::string password;
    parts.ok = get(CURLUPART_SCHEME, parts.scheme) && get(CURLUPART_HOST, parts.host);
    // A missing password makes get return false, which is the answer wanted; the text itself is
    // discarded.
    parts.password = get(CURLUPART_PASSWORD, password);
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return parts;
}

}  // namespace engine

#pragma once
// The parts of a web address that decide where a request's credentials may go, read
// by the same parser that sends it: libcurl's on the desktop, the browser's in the web
// build (engine/platform/web).
#include <string>

namespace engine {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;
    bool password = false;  // the address carries one
    bool ok = false;        // false: the address cannot be read
};

UrlParts SplitUrl(const std::string& url);

}  // namespace engine

#pragma once
// The blocking fetch, for authoring tools: holds the calling thread until the service
// answers. On success calls back (true, body) and returns true; on an error logs what
// the server returned and returns false without calling back.
#include <functional>
#include <string>

namespace Lib::Gridlo {

class GDLFetchRequestSync {
public:
    using Callback = std::function<void(bool success, std::string text)>;
    static constexpr int kTimeoutMs = 60000;

    static bool FetchSheet(const std::string& url, const Callback& onCompleted);
};

}  // namespace Lib::Gridlo

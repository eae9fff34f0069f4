#pragma once
// The fetch as a routine on a caller component: the request runs off the main thread,
// the routine waits for it frame by frame, then calls back on the main thread with
// (true, body), or (false, "{}") after logging the server's error. Without a live,
// active caller it logs an error, starts nothing and returns false. When the caller
// goes first, the routine ends with it and the request is aborted without a callback.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace Lib::Gridlo {

class GDLFetchRequestAsync {
public:
    using Callback = std::function<void(bool success, std::string text)>;
    static constexpr int kTimeoutMs = 60000;

    static bool FetchSheet(engine::Component* caller, const std::string& url, Callback onCompleted);
};

}  // namespace Lib::Gridlo

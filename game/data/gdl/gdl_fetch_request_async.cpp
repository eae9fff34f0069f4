#include "game/data/gdl/gdl_fetch_request_async.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/net/web_requests.h"
#include "game/data/gdl/gdl_request_address.h"
#include "game/data/gdl/gdl_sheet_limits.h"

namespace Lib::Gridlo {
namespace {

// Lives in the routine's frame: a routine that ends with its caller takes the
// transfer down with it.
struct AbortUnlessDone {
    std::shared_ptr<engine::WebRequestOperation> op;
    ~AbortUnlessDone() {
        if (op && !op->isDone()) op->Abort();
    }
};

engine::Routine WaitForResponse(std::shared_ptr<engine::WebRequestOperation> op,
                                GDLFetchRequestAsync::Callback onCompleted) {
    AbortUnlessDone guard{op};
    // A named awaiter capturing only a raw pointer (the frame keeps `op` alive): g++ 12
    // destroys non-trivial temporaries of a co_await expression twice.
    const engine::WebRequestOperation* pending = op.get();
    engine::WaitUntil untilDone([pending] { return pending->isDone(); });
    co_await untilDone;
    const engine::WebResponse& response = op->response();
    if (response.ok()) {
        if (onCompleted) onCompleted(true, response.text);
        co_return;
    }
    engine::Debug::LogError("[GDLFetchRequestAsync] FetchSheet : Server returned '" + response.error + "'");
    if (onCompleted) onCompleted(false, "{}");
}

}  // namespace

bool GDLFetchRequestAsync::FetchSheet(engine::Component* caller, const std::string& url, Callback onCompleted) {
    if (!caller || !caller->alive() || !caller->gameObject() || !caller->gameObject()->activeInHierarchy()) {
        engine::Debug::LogError("[GDLFetchRequestAsync] FetchSheet : No active caller component to run the request on");
        return false;
    }
    engine::Debug::Log("[GDLFetchRequestAsync] FetchSheet : '" + GDLRequestAddress::ForLog(url) + "' ...");
    auto op =
        engine::WebRequests::Send(engine::WebRequest::Get(url, kTimeoutMs).SetMaxBodyBytes(kSheetLimits.maxBytes));
    return static_cast<bool>(caller->StartCoroutine(WaitForResponse(op, std::move(onCompleted))));
}

}  // namespace Lib::Gridlo

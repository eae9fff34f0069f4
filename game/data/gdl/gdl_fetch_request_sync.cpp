#include "game/data/gdl/gdl_fetch_request_sync.h"

#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "game/services/connectivity/safe_address.h"

namespace Lib::Gridlo {

bool GDLFetchRequestSync::FetchSheet(const std::string& url, const Callback& onCompleted) {
    // The spreadsheet id and any key travel in the query: the log gets the address without it.
    engine::Debug::Log("[GDLFetchRequestSync] FetchSheet : '" + ZeoPlugins::SafeAddress(url) + "' ...");
    engine::WebResponse response = engine::WebRequests::SendBlocking(engine::WebRequest::Get(url, kTimeoutMs));
    if (!response.ok()) {
        engine::Debug::LogError("[GDLFetchRequestSync] FetchSheet : Server returned '" + response.error + "'");
        return false;
    }
    if (onCompleted) onCompleted(true, std::move(response.text));
    return true;
}

}  // namespace Lib::Gridlo

/*
 * Fetches a sheet address with one blocking request and hands the body to the callback before
 * returning.
 */
#include "game/data/gdl/gdl_fetch_request_sync.h"

#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "game/data/gdl/gdl_request_address.h"
#include "game/data/gdl/gdl_sheet_limits.h"

namespace Lib::Gridlo {

bool GDLFetchRequestSync::FetchSheet(const std::string& url, const Callback& onCompleted) {
    engine::Debug::Log("[GDLFetchRequestSync] FetchSheet : '" + GDLRequestAddress::ForLog(url) + "' ...");
    // The body is capped by the same kSheetLimits the default serializer passes to its parser.
    engine::WebResponse response = engine::WebRequests::SendBlocking(
        engine::WebRequest::Get(url, kTimeoutMs).SetMaxBodyBytes(kSheetLimits.maxBytes));
    if (!response.ok()) {
        engine::Debug::LogError("[GDLFetchRequestSync] FetchSheet : Server returned '" + response.error + "'");
        return false;
    }
    // The text is moved out, so response.text must not be read afterwards.
    if (onCompleted) onCompleted(true, std::move(response.text));
    return true;
}

}  // namespace Lib::Gridlo

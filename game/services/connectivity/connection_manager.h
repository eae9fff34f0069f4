#pragma once
// One probe cycle of the connectivity check: a web GET to every check address
// (ZeoConfig::DomainsCheckInternet) at once. The first request that ends without a
// network error, an HTTP error or an error text reports Working and stops every other
// running request of the manager; when all of a cycle's requests have failed, the
// cycle reports CannotReachInternet. With no network at all it reports
// NetworkCardDisabled at once. Completions run on the main thread.
//
// Lives on the persistent scene object "ConnectionManager", created on first use.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/net/web_request_operation.h"
#include "game/services/connectivity/connection_result.h"

namespace ZeoPlugins {

class ConnectionManager final : public engine::ComponentOf<ConnectionManager> {
public:
    static constexpr const char* OBJECT_NAME = "ConnectionManager";
    using CompleteMethod = std::function<void(ConnectionResult)>;

    static ConnectionManager& Instance();

    // Requests still pending, over every running cycle.
    int availableServers = 0;

    void CheckConnection(CompleteMethod completeMethod);
    // Aborts every running request (their cycles report nothing).
    void StopAll();
    size_t runningRequests() const { return _running.size(); }

    void OnDestroy() override;

private:
    struct Cycle;
    void OnProbeEnded(const std::shared_ptr<Cycle>& cycle, const engine::WebRequestOperation* op, bool working);
    void Forget(const engine::WebRequestOperation* op);

    std::vector<std::shared_ptr<engine::WebRequestOperation>> _running;
};

}  // namespace ZeoPlugins

/*
 * Answers whether the internet can be reached by racing one GET per check address. CheckConnection
 * settles the cases that need no request at once, otherwise it starts a cycle whose state is
 * shared by the callbacks of its requests. Each ending passes through OnProbeEnded, which reports
 * the first success or the last failure. The list of running requests belongs to the manager, not
 * to a cycle, so a success in one cycle also aborts the requests of the others.
 */
#include "game/services/connectivity/connection_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/net/network_reachability.h"
#include "engine/net/web_requests.h"
#include "game/services/connectivity/zeo_config.h"

namespace ZeoPlugins {
namespace {

struct ConnectionManagerHolder final : engine::EngineService {
    engine::Ref<ConnectionManager> instance;
};

}  // namespace

// The failures still awaited by one cycle. Counted per cycle so that overlapping
// cycles cannot end each other early.
struct ConnectionManager::Cycle {
    CompleteMethod completeMethod;
    int pending = 0;
    // Set before the completion runs, so a later ending of the same cycle cannot call it again.
    bool reported = false;
};

ConnectionManager& ConnectionManager::Instance() {
    auto& holder = engine::Engine::Current().Service<ConnectionManagerHolder>();
    if (ConnectionManager* found = holder.instance.get()) return *found;
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(go);
    ConnectionManager* manager = go->AddComponent<ConnectionManager>();
    holder.instance = manager;
    return *manager;
}

// The completion may be empty. Without a network or a check address it runs before this call
// returns, so callers must be ready for that.
void ConnectionManager::CheckConnection(CompleteMethod completeMethod) {
    if (engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable) {
        if (completeMethod) completeMethod(ConnectionResult::NetworkCardDisabled);
        return;
    }
    const auto& addresses = ZeoConfig::DomainsCheckInternet();
    if (addresses.empty()) {
        // No address can answer, so none did.
        if (completeMethod) completeMethod(ConnectionResult::CannotReachInternet);
        return;
    }
    auto cycle = std::make_shared<Cycle>();
    cycle->completeMethod = std::move(completeMethod);
    cycle->pending = static_cast<int>(addresses.size());
    availableServers += cycle->pending;
    const engine::Ref<ConnectionManager> self(this);
    for (const std::string& address : addresses) {
        // The callback must name its own request to Forget, but that pointer exists only once Send
        // has returned. This shared slot is captured empty and filled afterwards.
        auto holder = std::make_shared<const engine::WebRequestOperation*>(nullptr);
        auto op = engine::WebRequests::Send(
            // A probe only needs the status; a page of a few hundred KB is the most it takes.
            engine::WebRequest::Get(address, ZeoConfig::TimeoutCheckInternetConnection())
                .SetMaxBodyBytes(size_t{256} * 1024),
            [self, cycle, holder](const engine::WebResponse& r) {
                if (ConnectionManager* m = self.get()) m->OnProbeEnded(cycle, *holder, r.ok() && r.error.empty());
            });
        *holder = op.get();
        _running.push_back(std::move(op));
    }
}

void ConnectionManager::OnProbeEnded(const std::shared_ptr<Cycle>& cycle, const engine::WebRequestOperation* op,
                                     bool working) {
    // The ended request leaves the list first, so the StopAll below does not abort it.
    Forget(op);
    availableServers = std::max(0, availableServers - 1);
    if (cycle->reported) return;
    if (working) {
        cycle->reported = true;
        StopAll();
        if (cycle->completeMethod) cycle->completeMethod(ConnectionResult::Working);
        return;
    }
    // With three addresses, pending goes 3, 2, 1, 0 and only the third failure reports.
    if (--cycle->pending == 0) {
        cycle->reported = true;
        if (cycle->completeMethod) cycle->completeMethod(ConnectionResult::CannotReachInternet);
    }
}

void ConnectionManager::Forget(const engine::WebRequestOperation* op) {
    std::erase_if(_running, [op](const auto& running) { return running.get() == op; });
}

void ConnectionManager::StopAll() {
    // The list is moved out first, so a callback that reaches Forget during Abort cannot change
    // the vector being walked.
    auto running = std::move(_running);
    _running.clear();
    for (auto& op : running) op->Abort();
    availableServers = 0;
}

void ConnectionManager::OnDestroy() { StopAll(); }

}  // namespace ZeoPlugins

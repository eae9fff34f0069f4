#pragma once
// The service-kit calls the app shell makes, gathered in one place per engine: start
// the kit, reach its remote configuration (tuning defaults, the fetch-done flag, the
// consent switch), log the loading and consent analytics, and read the privacy-policy
// address. Each entry is empty until the kit is wired in; the shell then skips that
// step (no kit start, no remote defaults, loading that waits for no fetch, no
// analytics) the way the game skips a missing main controller. Tests script them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/data/config/i_remote_config.h"

namespace Controllers {

class ShellServices final : public engine::EngineService {
public:
    // The running engine's entries.
    static ShellServices& Current();

    std::function<void()> InitializeKit;                    // ZeoMOD.Initialize
    std::function<Consts::IRemoteConfig*()> RemoteConfig;   // the kit's remote configuration
    std::function<bool()> IsFetchDone;                      // remote fetch reported done
    std::function<bool()> EnableGDPR;                       // remote switch: ask for consent
    std::function<void()> LoadingEnd;                       // analytics: loading finished
    std::function<void(std::string_view)> LogEvent;         // analytics: a named event
    std::function<std::string()> PolicyLink;                // the kit's privacy-policy address

    // Whether loading may go on as far as the remote fetch is concerned: the fetch is
    // done, or there is no remote configuration to wait for.
    bool FetchDoneOrAbsent() const { return !IsFetchDone || IsFetchDone(); }
    bool ConsentAsked() const { return EnableGDPR && EnableGDPR(); }
};

}  // namespace Controllers

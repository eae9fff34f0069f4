#pragma once
// The service-kit calls the app shell makes, gathered in one place per engine: start
// the kit, reach its remote configuration (tuning defaults, the fetch-done flag, the
// consent switch), make the rewarded-video facade, log the loading and consent
// analytics, and read the kit's switches and privacy-policy address.
//
// A new engine's entries call the real kit (ZeoMOD and its components). Tests may
// replace any entry with a script, or clear it: the shell then skips that step the way
// the game skips a missing main controller (no kit start, no remote defaults, loading
// that waits for no fetch, no analytics, no video facade).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/data/config/i_remote_config.h"

namespace ZeoMobileAds {
class ZeoMobileAdImplement;
}

namespace Controllers {

class ShellServices final : public engine::EngineService {
public:
    // Wired to the service kit.
    ShellServices();

    // The running engine's entries.
    static ShellServices& Current();
    // Empties every entry: a run without the kit.
    void Clear();

    std::function<void()> InitializeKit;                    // ZeoMOD.Initialize
    std::function<Consts::IRemoteConfig*()> RemoteConfig;   // the kit's remote configuration
    // The remote fetch is reported done; a kit that was never started has no fetch
    // under way, which reads as done.
    std::function<bool()> IsFetchDone;
    // The fetch that was reported done brought values (fresh, or kept from an earlier
    // fetch that is still fresh).
    std::function<bool()> IsFetchSuccess;
    std::function<bool()> EnableGDPR;                       // remote switch: ask for consent
    std::function<std::shared_ptr<ZeoMobileAds::ZeoMobileAdImplement>()> MakeAdsController;
    std::function<void()> LoadingEnd;                       // analytics: loading finished
    std::function<void(std::string_view)> LogEvent;         // analytics: a named event
    std::function<std::string()> PolicyLink;                // the kit's privacy-policy address
    // The in-game debug tool may show (both kit debug switches are off).
    std::function<bool()> AllowInGameDebug;

    bool FetchDoneOrAbsent() const { return !IsFetchDone || IsFetchDone(); }
    bool ConsentAsked() const { return EnableGDPR && EnableGDPR(); }
    // Once per run, after a successful fetch: the fifteen tuning keys read back into the
    // game's configuration, each checked against its range (a refused value is logged
    // and the shipped one stays). True when it ran now.
    bool ApplyRemoteTuningOnce();

private:
    bool remoteTuningApplied_ = false;
};

}  // namespace Controllers

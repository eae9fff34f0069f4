#pragma once
// The one way the game reaches the outside services, one set per engine: the service
// kit's start, its remote configuration and switches, the rewarded videos, the
// analytics, the player's activity record and the store page. Controllers and popups
// call these entries and nothing of the kit itself.
//
// A new engine's entries reach the real pieces, each only once it exists: nothing here
// may create a kit object as a side effect, so a level scene opened on its own runs
// without the kit. Tests replace an entry with a script, or clear it; a missing entry is
// a step skipped (no kit start, no remote defaults, a fetch that reads as done, no video
// ever ready or played, no event logged, no activity known).
//
//   GameServices& services = GameServices::Current();
//   services.Event("main_setting");
//   if (services.VideoReady()) services.ShowVideo("video_free_unit", [] { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/data/config/i_remote_config.h"
#include "game/services/analytics/analytics_parameter.h"

namespace Zeo::MOD {
class EventLevelPlay;
}

namespace ZeoMobileAds {
class ZeoMobileAdImplement;
}

namespace Puzzle {

class GameServices final : public engine::EngineService {
public:
    // The kit's active-user counters: days from 0 on the first day, starts from 1.
    struct UserActivity {
        int day = 0;
        int session = 0;
    };
    // The levels at which the store-rating prompt first shows, shows again, and then
    // every how many levels, as the remote configuration has them.
    struct RateLevels {
        int first = 0;
        int second = 0;
        int between = 0;
    };
    // The one-off moments the analytics count: the first level's tutorial begun and
    // finished, the rating prompt shown (`text`: where), put off, or answered (`value`:
    // the stars).
    enum class Milestones { TutorialBegin, TutorialComplete, RateShow, RateNotNow, RateSubmit };

    // Wired to the service kit.
    GameServices();

    // The running engine's entries.
    static GameServices& Current();
    // Empties every entry: a run without any outside service.
    void Clear();
    // Empties the entries that reach the service kit (its start, remote configuration,
    // switches and analytics): a run without the kit that still reaches the ad service
    // and the store page.
    void ClearKit();

    // --- start-up and remote configuration ------------------------------------------
    std::function<void()> InitializeKit;                   // starts the kit
    std::function<Consts::IRemoteConfig*()> RemoteConfig;  // the kit's remote configuration
    // The remote fetch is reported done; a kit that was never started has no fetch
    // under way, which reads as done.
    std::function<bool()> IsFetchDone;
    // The fetch that was reported done brought values (fresh, or kept from an earlier
    // fetch that is still fresh).
    std::function<bool()> IsFetchSuccess;
    std::function<bool()> EnableGDPR;         // remote switch: ask for consent
    std::function<std::string()> PolicyLink;  // the kit's privacy-policy address
    // The in-game debug tool may show (both kit debug switches are off).
    std::function<bool()> AllowInGameDebug;
    // The rating prompt's levels; none without the kit.
    std::function<std::optional<RateLevels>()> RemoteRateLevels;

    // --- rewarded videos ---------------------------------------------------------------
    // Makes the rewarded-video facade; the main controller keeps the one it made and
    // hands it back through SetAdsController.
    std::function<std::shared_ptr<ZeoMobileAds::ZeoMobileAdImplement>()> MakeAdsController;
    std::function<bool()> IsRewardVideoAvailable;
    // Runs `onCompleted` only when the reward is earned (or the placement needs no
    // video); a refusal or a failure is never reported.
    std::function<void(const std::string& position, std::function<void()> onCompleted)> ShowRewardedVideo;
    // Reports a video's loading: `started` when the ad service begins to ask a network
    // for one, `stopped` when it has an answer.
    std::function<void(std::function<void()> started, std::function<void()> stopped)> FollowVideoLoading;

    // --- analytics -----------------------------------------------------------------------
    std::function<void()> LoadingEnd;  // loading finished
    std::function<void(std::string_view name)> LogEvent;
    std::function<void(std::string_view name, std::string_view param, int64_t value)> LogEventWithValue;
    // An event with text parameters in order (none: a plain event).
    std::function<void(std::string_view name, const Zeo::MOD::ParamTable& params)> LogEventWithParams;
    std::function<void(Milestones which, std::string_view text, int64_t value)> LogMilestone;
    std::function<void(std::string_view step)> FunnelUser;  // a step of the first-play funnel
    std::function<void(int64_t value, std::string_view currency, std::string_view source)> EarnVirtualCurrency;
    std::function<void(int64_t value, std::string_view currency, std::string_view source)> SpendVirtualCurrency;
    std::function<void(std::string_view position, std::string_view rewardType)> AdVideoRewarded;
    // The level start and end events; none without the kit.
    std::function<Zeo::MOD::EventLevelPlay*()> LevelPlay;
    // None until the kit has counted this start.
    std::function<std::optional<UserActivity>()> CurrentUserActivity;

    // --- prompts -------------------------------------------------------------------------
    std::function<void()> OpenStorePage;  // the game's page in the store

    // The facade the main controller made (none before it starts, or after it is gone).
    void SetAdsController(const std::shared_ptr<ZeoMobileAds::ZeoMobileAdImplement>& ads) { ads_ = ads; }
    ZeoMobileAds::ZeoMobileAdImplement* AdsController() const { return ads_.lock().get(); }

    // The calls, skipping what is missing.
    bool FetchDoneOrAbsent() const { return !IsFetchDone || IsFetchDone(); }
    bool ConsentAsked() const { return EnableGDPR && EnableGDPR(); }
    // Once per run, after a successful fetch: the fifteen tuning keys read back into the
    // game's configuration, each checked against its range (a refused value is logged
    // and the shipped one stays). True when it ran now.
    bool ApplyRemoteTuningOnce();
    bool VideoReady() const { return IsRewardVideoAvailable && IsRewardVideoAvailable(); }
    void ShowVideo(const std::string& position, std::function<void()> onCompleted) const;
    void Earn(int64_t value, std::string_view source) const;
    void Spend(int64_t value, std::string_view source) const;
    void VideoRewarded(std::string_view position, std::string_view rewardType = "Gem") const;
    void Event(std::string_view name) const;
    void Event(std::string_view name, std::string_view param, int64_t value) const;
    void Event(std::string_view name, const Zeo::MOD::ParamTable& params) const;
    void Milestone(Milestones which, std::string_view text = {}, int64_t value = 0) const;
    Zeo::MOD::EventLevelPlay* LevelEvents() const { return LevelPlay ? LevelPlay() : nullptr; }
    void Funnel(std::string_view step) const;
    std::optional<UserActivity> Activity() const;

private:
    std::weak_ptr<ZeoMobileAds::ZeoMobileAdImplement> ads_;
    bool remoteTuningApplied_ = false;
};

}  // namespace Puzzle

#pragma once
// The outside calls made by the offline earnings, the lucky reward and their popups,
// gathered in one place per engine: is a rewarded video ready, play one, the currency
// and video analytics, and the service kit's count of the player's days and starts.
//
// A new engine's entries reach the real pieces (the main controller's video facade,
// the ad service, the kit's analytics and activity record), each only once it exists.
// Tests replace an entry with a script, or clear it: a missing entry is a step skipped
// (no video is ever ready or played, no event is logged, no activity is known).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace Puzzle {

class RewardControllerServices final : public engine::EngineService {
public:
    // The kit's active-user counters: days from 0 on the first day, starts from 1.
    struct UserActivity {
        int day = 0;
        int session = 0;
    };

    // Wired to the running game.
    RewardControllerServices();

    static RewardControllerServices& Current();
    void Clear();

    std::function<bool()> IsRewardVideoAvailable;
    // Runs `onCompleted` only when the reward is earned (or the placement needs no
    // video); a refusal or a failure is never reported.
    std::function<void(const std::string& position, std::function<void()> onCompleted)> ShowRewardedVideo;
    std::function<void(int64_t value, std::string_view currency, std::string_view source)> EarnVirtualCurrency;
    std::function<void(std::string_view position, std::string_view rewardType)> AdVideoRewarded;
    std::function<void(std::string_view name)> LogEvent;
    std::function<void(std::string_view name, std::string_view param, int64_t value)> LogEventWithValue;
    // None until the kit has counted this start.
    std::function<std::optional<UserActivity>()> CurrentUserActivity;

    // The calls, skipping what is missing.
    bool VideoReady() const { return IsRewardVideoAvailable && IsRewardVideoAvailable(); }
    void ShowVideo(const std::string& position, std::function<void()> onCompleted) const;
    void Earn(int64_t value, std::string_view source) const;
    void VideoRewarded(std::string_view position) const;
    void Event(std::string_view name) const;
    void Event(std::string_view name, std::string_view param, int64_t value) const;
    std::optional<UserActivity> Activity() const;
};

}  // namespace Puzzle

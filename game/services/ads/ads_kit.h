#pragma once
// What the rewarded video service uses of the rest of the service kit: the common
// component (connectivity, the loading veil, the no-video toast, the kit-wide debug
// switches) and the remote configuration (fetched ad tuning, the ad order, unit ids,
// placement switches). Every call goes through here, so the service and its adapters
// name each kit piece in one place.
//
// A piece that is not in the build yet is skipped the way the game skips a missing
// main controller: no veil, no toast, no remote values, and connectivity reads as
// available (as it does when the kit's checks are switched off). `Links()` lets the
// running game or a test connect a piece explicitly; a connected link wins.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace ZeoMobileAds {

// The ad tuning of the remote configuration, as its fields hold it after a fetch.
struct RemoteAdValues {
    int MaxRetryLoadAd = 0;
    float WaitWaterfallLoadAd = 0;
    float WaitAdditionRetryLoadAd = 0;
    int DisableResetWaterfallWhenLoadSuccess = 0;
    bool EnableShowLoadingAds = false;
    float TimeShowLoadingAds = 0;  // seconds
};

class AdsKit {
public:
    struct LinkSet final : engine::EngineService {
        std::function<void()> initializeCommon;
        std::function<bool()> isInternetAvailability;
        std::function<void(bool isHasIconAd, float timeOut)> showLoading;
        std::function<void()> hideLoading;
        // Restart the toast object and start it with the text.
        std::function<void(const std::string& text)> showToast;
        std::function<bool()> disableAllDebugLog;
        std::function<bool()> disableAllDebugMode;
        // Placement switches and other custom remote values; none when absent.
        std::function<std::optional<bool>(std::string_view key)> getBoolCustomConfig;
        // None until a fetch succeeded.
        std::function<std::optional<RemoteAdValues>()> fetchedAdValues;
        std::function<std::string()> adOrderJson;
        // The network's remote unit-id record's `rewarded_id`; empty when none.
        std::function<std::string(int advertiser)> remoteRewardedId;
    };
    static LinkSet& Links();

    static void InitializeCommon();
    static bool IsInternetAvailability();
    static void ShowLoading(bool isHasIconAd, float timeOut);
    static void HideLoading();
    static void ShowToast(const std::string& text);
    static bool DisableAllDebugLog();
    static bool DisableAllDebugMode();
    // A placement's switch: on only when the entry exists and reads true.
    static bool PlacementSwitch(std::string_view position);
    static std::optional<RemoteAdValues> FetchedAdValues();
    static std::string AdOrderJson();
    static std::string RemoteRewardedId(int advertiser);
};

}  // namespace ZeoMobileAds

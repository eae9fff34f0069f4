#pragma once
// What the rewarded video service uses of the rest of the service kit, in one place:
// the common component (connectivity, the loading veil, the no-video toast, the
// kit-wide debug switches) and the remote configuration (fetched ad tuning, the ad
// order, unit ids, placement switches).
//
// The remote configuration is read where ZeoMOD put it, on the kit object; before the
// kit has started there is none, and the service reads no remote values and no
// placement switch (every placement then grants at once).
#include <optional>
#include <string>
#include <string_view>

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
    static void InitializeCommon();
    static bool IsInternetAvailability();
    static void ShowLoading(bool isHasIconAd, float timeOut);
    static void HideLoading();
    // Restarts the toast object and starts it with the text.
    static void ShowToast(const std::string& text);
    static bool DisableAllDebugLog();
    static bool DisableAllDebugMode();
    // A placement's switch: on only when the entry exists and reads true.
    static bool PlacementSwitch(std::string_view position);
    // None until a fetch succeeded.
    static std::optional<RemoteAdValues> FetchedAdValues();
    static std::string AdOrderJson();
    // The `rewarded_id` of the network's remote unit-id record; empty when none.
    static std::string RemoteRewardedId(int advertiser);
};

}  // namespace ZeoMobileAds

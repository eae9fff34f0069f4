#pragma once
// The ad kit's settings asset "AdSettingsData" (content/AdSettingsData.json). Its
// values are authored with the application; a missing key keeps the default below.
#include <optional>
#include <vector>

#include "engine/content/resources.h"
#include "game/services/ads/advertiser_settings.h"
#include "game/services/ads/mediation_settings.h"
#include "game/services/ads/mediation_modes.h"

namespace ZeoMobileAds {

struct AdSettings : MediationModes {
    static constexpr const char* RESOURCE_PATH = "AdSettingsData";

    std::vector<MediationSettings> mediationSettings;
    std::vector<AdvertiserSettings> advertiserSettings;
    bool debugMode = false;  // grant every reward without a video
    bool debugLog = false;
    int MaxRetryLoadAd = 10;
    float WaitWaterfallLoadAd = 0.5f;
    float WaitAdditionRetryLoadAd = 0;
    bool enableLoadingShow = false;
    float timeLoadingShow = 0;
    bool disableResetWaterfallWhenLoadSuccess = false;

    // The asset at RESOURCE_PATH; none (and a logged error from Resources) when it is
    // missing or not a JSON object.
    static std::optional<AdSettings> Load();
    static AdSettings FromJson(const engine::Json& json);

    const MediationSettings* FindMediation(int advertiser) const;
    const AdvertiserSettings* FindAdvertiser(int advertiser) const;
};

// Readers shared with AdOrder.
MediationSettings MediationSettingsFromJson(const engine::Json& json);

}  // namespace ZeoMobileAds

#pragma once
// The rewarded video service: owns the registered ad networks and the mediation list,
// picks a network with a video ready for each request, shows the loading veil, asks
// the network to play, and relays every network notice to its listeners. One per
// engine, on the persistent object "MobieAdsScripts" with the adapters.
//
//   Advertisements::Instance().Initialize();             // once, by ZeoMobileAdImplement
//   Advertisements::Instance().ShowRewardedVideo("video_win_claim", [](bool ok) { ... });
//
// A request grants at once (completion true, inside the call) in debug mode, when the
// placement's switch is off or absent, and when no network serves rewarded videos.
// Without a ready video the toast "Video is not ready yet" is shown and the completion
// is never called. Main thread only; adapters hand their notices over before relaying.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "game/services/ads/ad_order.h"
#include "game/services/ads/ad_paid_data.h"
#include "game/services/ads/ad_settings.h"
#include "game/services/ads/advertiser.h"
#include "game/services/analytics/ad_event_data.h"
#include "game/services/ads/i_custom_ads.h"
#include "game/services/ads/supported_ad_types.h"
#include "game/services/ads/mediation_modes.h"
#include "game/services/ads/user_consent.h"

namespace ZeoMobileAds {

class Advertisements final : public engine::Component, public MediationModes {
public:
    static constexpr const char* OBJECT_NAME = "MobieAdsScripts";
    static constexpr const char* SESSION_KEY = "ZeoMobileAds_Session";
    static constexpr const char* USER_CONSENT_KEY = "UserConsent";
    static constexpr const char* CCPA_CONSENT_KEY = "CcpaConsent";
    static constexpr const char* NO_VIDEO_TEXT = "Video is not ready yet";
    static constexpr float LOADING_SELF_HIDE_SECONDS = 20;
    static constexpr float NO_VIDEO_TOAST_DELAY = 0.02f;

    // Creates "MobieAdsScripts" with the service on first use.
    static Advertisements& Instance();
    // The service when it exists; creates nothing.
    static Advertisements* Find();
    static bool initialized();

    // --- Start-up -------------------------------------------------------------------
    void Initialize();
    // An AdOrder JSON preferred over the remote "ads_order" at initialization.
    void SetAdOrder(std::string adOrder) { _adOrderJson = std::move(adOrder); }

    // --- Requests -------------------------------------------------------------------
    void ShowRewardedVideo(const std::string& position, CompleteMethod completeMethod);
    // No placement switch, no toast; "Unknown" as the network when it grants at once.
    void ShowRewardedVideo(const std::string& position, CompleteMethodWithAdvertiser completeMethod);
    // Asks one network first, then falls back to the main entry.
    void ShowRewardedVideo(int advertiser, const std::string& position, CompleteMethod completeMethod);
    bool IsRewardVideoAvailable();

    // --- Consent ("UserConsent", "CcpaConsent": 1 accept, 2 deny, absent unset) ------
    void SetUserConsent(bool accept);
    void SetCCPAConsent(bool accept);
    UserConsent GetUserConsent() const;
    UserConsent GetCCPAConsent() const;
    bool UserConsentWasSet() const;
    bool CCPAConsentWasSet() const;

    // --- Events ---------------------------------------------------------------------
    engine::Event<const AdEventData&> OnRewardedCallLoad;
    engine::Event<const AdEventData&> OnRewardedRequest;
    engine::Event<const AdEventData&> OnRewardedLoaded;
    engine::Event<const AdEventData&> OnRewardedLoadFailed;
    engine::Event<const AdEventData&> OnRewardedCallShow;
    engine::Event<const AdEventData&> OnRewardedOpen;
    engine::Event<const AdEventData&> OnRewardedClicked;
    engine::Event<const AdEventData&> OnRewardedClosed;
    engine::Event<const AdEventData&> OnRewardedRecieve;
    engine::Event<SupportedAdTypes> OnAdShow;
    engine::Event<SupportedAdTypes> OnAdHide;
    // (network name, ad type name, revenue)
    engine::Event<const std::string&, const std::string&, const AdPaidData&> OnPaid;

    // The HUD's video-button loading state: started when a request reaches a network,
    // stopped when its video closes or fails to show. Unset: skipped.
    std::function<void()> onWatchRewardAdStart;
    std::function<void()> onWatchRewardAdStop;

    // --- Relays, called by the adapters on the main thread ------------------------
    void HandleRewardedCallLoad(AdEventData data);
    void HandleRewardedRequest(AdEventData data);
    void HandleRewardedLoaded(AdEventData data);
    void HandleRewardedLoadFailed(AdEventData data);
    void HandleRewardedCallShow(AdEventData data);
    void HandleRewardedOpen(AdEventData data);
    void HandleRewardShowFailed(AdEventData data);
    void HandleRewardedClicked(AdEventData data);
    void HandleRewardedClosed(AdEventData data);
    void HandleRewardedPaid(AdEventData data);
    void HandleRewardedRecieve(AdEventData data);
    void HandlePaidEvent(int advertiser, SupportedAdTypes adType, const AdPaidData& paidData);
    // The fixed text of a network error code; "No Ads Error" for any other code.
    static std::string ConvertErrorMessage(std::string_view errorCode);

    // --- State ------------------------------------------------------------------------
    std::vector<Advertiser> allAdvertisers;
    std::vector<Advertiser> rewardedAdvertisers;
    std::string positionShowRewarded;
    float timeShowRewarded = 0;
    int maxRetryLoadAd = 10;
    float waitWaterfallLoadAd = 0.5f;
    float waitAdditionRetryLoadAd = 0;
    bool disableResetWaterfallWhenLoadSuccess = false;
    bool enableLoadingShow = false;
    float timeLoadingShow = 0;
    bool debug = false;
    bool debugMode = false;
    bool isAddAdsConfigCompleted = false;
    // The percent draw: an integer in [0, total). Replaceable so that a draw can be
    // fixed; uses the service's generator by default.
    std::function<int(int total)> drawPercent;

    std::unique_ptr<engine::Component> Clone() const override;

private:
    engine::Routine InitializeRoutine();
    void ContinueInitialize();
    void ApplySettings(const AdSettings& settings);
    void RegisterAdvertisers(const AdSettings& settings);
    void BuildRewardedList();
    void ApplyAdOrder(const std::string& json);
    std::optional<Advertiser> ChooseRewarded();
    void Place(const Advertiser& chosen, const std::string& position);
    engine::Routine DelayedShow(engine::Ref<engine::Component> adapter, CompleteMethod one,
                                CompleteMethodWithAdvertiser two);
    engine::Routine NoVideoToast();
    void DebugLog(std::string_view message) const;
    // Tells every registered network the current consents.
    void UpdateConsent();
    // A network notice with the placement of the running request.
    void Relay(engine::Event<const AdEventData&>& event, AdEventData data);

    std::string _adOrderJson;
};

}  // namespace ZeoMobileAds

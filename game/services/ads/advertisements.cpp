// Sections: The singleton, Start-up, Requests, Consent, Relays.
#include "game/services/ads/advertisements.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/store/pref_store.h"
#include "game/services/ads/ads_kit.h"
#include "game/services/ads/custom_ads_network0.h"
#include "game/services/ads/custom_ads_network6.h"
#include "game/services/ads/custom_ads_placeholder.h"
#include "game/services/ads/supported_advertisers.h"
#include "game/services/analytics/zeo_kit_object.h"
#include "game/services/analytics/zeo_token_attribution.h"

namespace ZeoMobileAds {
namespace {

// The singleton's per-engine state.
struct Statics final : engine::EngineService {
    // Instance() tests this through get() and builds a new service when it yields null, so a
    // reference to a service that is gone counts as none.
    engine::Ref<Advertisements> instance;
    engine::Ref<engine::GameObject> go;
    // Says that Initialize() has begun, not that it succeeded: it is raised before the settings
    // are read.
    bool initialized = false;
    // Source of the percent draw in ChooseRewarded() while drawPercent is unset.
    engine::Rng rng = engine::Random::Fresh();
};

// Needs a current engine. Find() uses FindService instead, so that asking for the service creates
// no state.
Statics& State() { return engine::Engine::Current().Service<Statics>(); }

// A key that holds anything but 1 or 2 reads as Unset, the same as an absent key.
UserConsent ReadConsent(const char* key) {
    if (!engine::PlayerPrefs::HasKey(key)) return UserConsent::Unset;
    const int v = engine::PlayerPrefs::GetInt(key);
    return v == 1 ? UserConsent::Accept : v == 2 ? UserConsent::Deny : UserConsent::Unset;
}

}  // namespace

// --- The singleton ---------------------------------------------------------------------

Advertisements& Advertisements::Instance() {
    Statics& s = State();
    if (auto* existing = s.instance.get()) return *existing;
    auto* go = engine::GameObject::Create(OBJECT_NAME);
    // Keeps the object, and with it the service and the adapters added to it later, across scene
    // loads.
    engine::DontDestroyOnLoad(go);
    s.go = go;
    auto* service = go->AddComponent<Advertisements>();
    s.instance = service;
    return *service;
}

Advertisements* Advertisements::Find() {
    // Makes the call valid when no engine is current; it then answers null.
    if (!engine::Engine::HasCurrent()) return nullptr;
    auto* s = engine::Engine::Current().FindService<Statics>();
    return s ? s->instance.get() : nullptr;
}

bool Advertisements::initialized() { return State().initialized; }

std::unique_ptr<engine::Component> Advertisements::Clone() const {
    // The live service (networks, routines) cannot be copied; a copy starts empty.
    return std::make_unique<Advertisements>();
}

// `debug` is false until ApplySettings() has run, so a message logged before that is dropped.
void Advertisements::DebugLog(std::string_view message) const {
    if (debug) engine::Debug::Log(message);
}

// --- Start-up ------------------------------------------------------------------------

void Advertisements::Initialize() {
    Statics& s = State();
    // A second call does nothing, even when the first one found no settings; there is no retry.
    if (s.initialized) return;
    AdsKit::InitializeCommon();
    // Raised before the routine starts, so a repeated call cannot register the adapters twice.
    s.initialized = true;
    StartCoroutine(InitializeRoutine());
}

engine::Routine Advertisements::InitializeRoutine() {
    // Where a wait for consent would go; it does not wait.
    ContinueInitialize();
    // The set-up is complete before this suspension. The co_await is what makes the function a
    // coroutine that StartCoroutine can take.
    co_await engine::NextFrame{};
}

void Advertisements::ContinueInitialize() {
    const auto settings = AdSettings::Load();
    if (!settings) {
        // Logged directly because `debug` still has its default of false here, and DebugLog would
        // swallow it. After the return both network lists stay empty, so later rewarded requests
        // grant at once.
        engine::Debug::LogError(
            "The ad settings AdSettingsData.json in the content folder are missing or unreadable; no ad network is "
            "set up");
        return;
    }
    // Comes first because the steps below depend on it: DebugLog reads `debug`, and
    // BuildRewardedList() reads the mediation mode.
    ApplySettings(*settings);

    // Counts the start-ups that got past the settings, from zero: the first stores 0, the second
    // 1, the third 2.
    if (engine::PlayerPrefs::HasKey(SESSION_KEY))
        engine::PlayerPrefs::SetInt(SESSION_KEY, engine::PlayerPrefs::GetInt(SESSION_KEY) + 1);
    else engine::PlayerPrefs::SetInt(SESSION_KEY, 0);

    RegisterAdvertisers(*settings);

    // Read once, so that every network starts with the same pair of consents.
    const UserConsent consent = GetUserConsent();
    const UserConsent ccpa = GetCCPAConsent();
    DebugLog("User GDPR consent is set to: " + UserConsentName(consent));
    DebugLog("User CCPA consent is set to: " + UserConsentName(ccpa));
    // A copy: an adapter's start-up may relay, and a listener may touch the list.
    const auto registered = allAdvertisers;
    // Runs after all adapters are registered, so a notice raised during one adapter's start-up
    // already finds the complete list. An entry without a usable adapter is skipped.
    for (const auto& a : registered)
        if (ICustomAds* ads = a.advertiserScript()) ads->InitializeAds(consent, ccpa, a.platformSettings);

    // Until this point the rewarded list is empty, so a request made from a listener during the
    // loop above is granted without a video.
    BuildRewardedList();
    // An order given through SetAdOrder() shuts out the remote one, even if it then fails to
    // parse. With no usable order, the list built just above from the settings stands.
    if (!_adOrderJson.empty()) ApplyAdOrder(_adOrderJson);
    else if (const std::string remote = AdsKit::AdOrderJson(); !remote.empty()) ApplyAdOrder(remote);
}

void Advertisements::ApplySettings(const AdSettings& settings) {
    maxRetryLoadAd = settings.MaxRetryLoadAd;
    waitWaterfallLoadAd = settings.WaitWaterfallLoadAd;
    waitAdditionRetryLoadAd = settings.WaitAdditionRetryLoadAd;
    enableLoadingShow = settings.enableLoadingShow;
    timeLoadingShow = settings.timeLoadingShow;
    disableResetWaterfallWhenLoadSuccess = settings.disableResetWaterfallWhenLoadSuccess;

    // Fetched values override the asset's one by one, and a numeric zero means "keep the asset's
    // value". With MaxRetryLoadAd 10 in the asset, a remote 3 gives 3 and a remote 0 leaves 10.
    if (const auto remote = AdsKit::FetchedAdValues()) {
        if (remote->MaxRetryLoadAd > 0) maxRetryLoadAd = remote->MaxRetryLoadAd;
        if (remote->WaitWaterfallLoadAd > 0) waitWaterfallLoadAd = remote->WaitWaterfallLoadAd;
        if (remote->WaitAdditionRetryLoadAd > 0) waitAdditionRetryLoadAd = remote->WaitAdditionRetryLoadAd;
        // Three-way value: positive turns the option on, negative turns it off, zero keeps the
        // asset's choice.
        if (remote->DisableResetWaterfallWhenLoadSuccess != 0)
            disableResetWaterfallWhenLoadSuccess = remote->DisableResetWaterfallWhenLoadSuccess > 0;
        // The time decides whether the pair applies, since a remote false alone looks the same as
        // a field never filled in. False with time 2 switches the veil off; false with time 0
        // changes nothing.
        if (remote->TimeShowLoadingAds > 0) {
            enableLoadingShow = remote->EnableShowLoadingAds;
            timeLoadingShow = remote->TimeShowLoadingAds;
        }
    }

    // Assigns only the MediationModes base part, so the three mediation modes are copied in one
    // step and the other fields are untouched.
    static_cast<MediationModes&>(*this) = settings;
    // The kit-wide switches can only turn these two off; they cannot turn on what the asset leaves
    // off.
    debug = settings.debugLog && !AdsKit::DisableAllDebugLog();
    debugMode = settings.debugMode && !AdsKit::DisableAllDebugMode();
    // Raised before any adapter is created, so the adapters start with the retry and wait values
    // in place.
    isAddAdsConfigCompleted = true;
}

void Advertisements::RegisterAdvertisers(const AdSettings& settings) {
    // Walks the ids in ascending order, which fixes the order of allAdvertisers and thereby
    // decides ties when the rewarded list is sorted.
    for (int id = 0; id < kRegistrableAdvertisers; ++id) {
        const AdvertiserSettings* entry = settings.FindAdvertiser(id);
        // A network needs both an entry and its useSDK flag; otherwise it gets no adapter and a
        // later ad order cannot bring it in.
        if (!entry || !entry->useSDK) continue;
        engine::Component* adapter = nullptr;
        if (id == static_cast<int>(SupportedAdvertisers::Network0))
            adapter = gameObject()->AddComponent<CustomAdsNetwork0>();
        else if (id == static_cast<int>(SupportedAdvertisers::Network6))
            adapter = gameObject()->AddComponent<CustomAdsNetwork6>();
        else adapter = gameObject()->AddComponent<CustomAdsPlaceholder>(id);
        Advertiser a;
        a.advertiserScriptComponent = adapter;
        a.advertiser = id;
        // Without mediation values the order and weight stay 0, which keeps the network out of the
        // rewarded list until an ad order supplies them. It can still be asked for by id.
        if (const MediationSettings* m = settings.FindMediation(id)) a.mediationSettings = *m;
        else a.mediationSettings.advertiser = id;
        a.platformSettings = entry->platformSettings;
        allAdvertisers.push_back(std::move(a));
    }
}

// Filters allAdvertisers by the value the current mode uses and sorts the result. The entries are
// copies, so a change to allAdvertisers has no effect on requests until this runs again.
void Advertisements::BuildRewardedList() {
    const bool percent = rewardedMediation == SupportedMediation::PercentMediation;
    // Start-up can build the list twice, first from the settings and then from an ad order, so the
    // earlier result has to go.
    rewardedAdvertisers.clear();
    for (const auto& a : allAdvertisers) {
        const AdTypeSettings& r = a.mediationSettings.rewardedSettings;
        // Zero means "not used" in the active mode only: a network with weight 40 and order 0 is
        // listed under percent mediation and left out under order mediation.
        if (percent ? r.weightAndroid != 0 : r.orderAndroid != 0) rewardedAdvertisers.push_back(a);
    }
    if (percent)
        std::stable_sort(rewardedAdvertisers.begin(), rewardedAdvertisers.end(),
                         [](const Advertiser& x, const Advertiser& y) {
                             // Heaviest first. This does not change the chances, only which part
                             // of the draw range each network takes. Equal weights keep id order
                             // because the sort is stable.
                             return x.mediationSettings.rewardedSettings.weightAndroid >
                                    y.mediationSettings.rewardedSettings.weightAndroid;
                         });
    else
        std::stable_sort(rewardedAdvertisers.begin(), rewardedAdvertisers.end(),
                         [](const Advertiser& x, const Advertiser& y) {
                             // Lowest number first: orders 2, 1 and 0 for ids 0, 1 and 2 give the
                             // list id 1, id 0, with id 2 already filtered out.
                             return x.mediationSettings.rewardedSettings.orderAndroid <
                                    y.mediationSettings.rewardedSettings.orderAndroid;
                         });
    DebugLog("Banner mediation type: " + MediationName(bannerMediation));
    DebugLog("Interstitial mediation type: " + MediationName(interstitialMediation));
    DebugLog("Rewarded mediation type: " + MediationName(rewardedMediation));
}

void Advertisements::ApplyAdOrder(const std::string& json) {
    const auto order = AdOrder::Parse(json);
    // Nothing has been changed yet at this point, so a malformed order leaves the modes, the
    // values and the list as they were.
    if (!order) {
        DebugLog("File was not in correct format");
        return;
    }
    static_cast<MediationModes&>(*this) = *order;
    // Replaces the values of registered networks only. An order entry for an unregistered network
    // is ignored, and a registered network that the order does not name keeps its values.
    for (const auto& m : order->advertisers)
        for (auto& a : allAdvertisers)
            if (a.advertiser == m.advertiser) a.mediationSettings = m;
    DebugLog("File Config Loaded");
    // Needed because the rewarded list holds copies made with the old values and the old mode.
    BuildRewardedList();
}

// --- Requests ------------------------------------------------------------------------

std::optional<Advertiser> Advertisements::ChooseRewarded() {
    if (rewardedMediation == SupportedMediation::OrderMediation) {
        // The list is sorted by priority, so the first network with a ready video wins.
        for (const auto& a : rewardedAdvertisers)
            if (ICustomAds* ads = a.advertiserScript(); ads && ads->IsRewardVideoAvailable()) return a;
        return std::nullopt;
    }
    // Weighted draw over the ready networks. `bounds` holds running totals: weights 50, 30 and 20
    // with the second not ready give bounds 50 and 70 and a total of 70. A draw of 0 to 49 picks
    // the first, 50 to 69 the third.
    std::vector<const Advertiser*> candidates;
    std::vector<int> bounds;
    int total = 0;
    for (const auto& a : rewardedAdvertisers) {
        ICustomAds* ads = a.advertiserScript();
        // An unready network adds nothing to the total, so its share is spread over the others in
        // proportion to their weights.
        if (!ads || !ads->IsRewardVideoAvailable()) continue;
        total += a.mediationSettings.rewardedSettings.weightAndroid;
        // Points into rewardedAdvertisers, so that list must not change before the return below
        // copies the entry.
        candidates.push_back(&a);
        bounds.push_back(total);
    }
    int r = 0;
    // With no candidates the total is 0 and the draw is skipped, as there is no integer in [0, 0).
    if (total > 0)
        r = drawPercent ? drawPercent(total) : static_cast<int>(State().rng.Below(static_cast<uint64_t>(total)));
    // The comparison is strict because the draw starts at 0: with bounds 50 and 70 a draw of 50
    // belongs to the second candidate. A drawPercent result at or above the total picks nothing.
    for (size_t i = 0; i < candidates.size(); ++i)
        if (bounds[i] > r) return *candidates[i];
    return std::nullopt;
}

// Must run before the show starts, because Relay() stamps the position kept here on every notice.
// There is one position for the whole service, so a newer request replaces it.
void Advertisements::Place(const Advertiser& chosen, const std::string& position) {
    if (ICustomAds* ads = chosen.advertiserScript()) DebugLog("Rewarded video loaded from " + ads->AdapterName());
    positionShowRewarded = position;
    timeShowRewarded = engine::Time::time();
    if (onWatchRewardAdStart) onWatchRewardAdStart();
}

// The checks run from cheapest answer to real show, and a grant leaves before Place(), so it
// neither changes the stored position nor starts the HUD's loading state.
void Advertisements::ShowRewardedVideo(const std::string& position, CompleteMethod completeMethod) {
    const auto grant = [&] {
        if (completeMethod) completeMethod(true);
    };
    if (debugMode) return grant();
    if (!AdsKit::PlacementSwitch(position)) return grant();
    // No listed network at all grants the reward; listed networks with no video ready lead to the
    // toast below instead.
    if (rewardedAdvertisers.empty()) return grant();
    const auto chosen = ChooseRewarded();
    if (!chosen) {
        StartCoroutine(NoVideoToast());
        return;
    }
    Place(*chosen, position);
    // Passes a reference to the adapter rather than the interface pointer, because the component
    // may be gone by the time the veil's wait ends.
    StartCoroutine(DelayedShow(chosen->advertiserScriptComponent, std::move(completeMethod), nullptr));
}

void Advertisements::ShowRewardedVideo(const std::string& position, CompleteMethodWithAdvertiser completeMethod) {
    const auto grant = [&] {
        if (completeMethod) completeMethod(true, "Unknown");
    };
    if (debugMode) return grant();
    if (rewardedAdvertisers.empty()) return grant();
    const auto chosen = ChooseRewarded();
    // Ends without calling the completion, so a caller must not wait for an answer here.
    if (!chosen) return;
    Place(*chosen, position);
    StartCoroutine(DelayedShow(chosen->advertiserScriptComponent, nullptr, std::move(completeMethod)));
}

void Advertisements::ShowRewardedVideo(int advertiser, const std::string& position, CompleteMethod completeMethod) {
    // Checked here as well, since a ready network would otherwise play its video before the main
    // entry could apply debug mode.
    if (debugMode) {
        if (completeMethod) completeMethod(true);
        return;
    }
    // Searches all registered networks, not the rewarded list, so one with order or weight 0 can
    // still be asked by id. The placement switch is consulted only on the fallback below.
    for (const auto& a : allAdvertisers) {
        if (a.advertiser != advertiser) continue;
        if (ICustomAds* ads = a.advertiserScript(); ads && ads->IsRewardVideoAvailable()) {
            Place(a, position);
            StartCoroutine(DelayedShow(a.advertiserScriptComponent, std::move(completeMethod), nullptr));
            return;
        }
        // Each id is registered once, so a match without a ready video ends the search and goes to
        // the fallback.
        break;
    }
    // The completion is still intact here: it is moved from only on the path that returns above.
    ShowRewardedVideo(position, std::move(completeMethod));
}

// Reports ready videos, not whether a request would pay out: with an empty list this is false
// while ShowRewardedVideo() grants.
bool Advertisements::IsRewardVideoAvailable() {
    for (const auto& a : rewardedAdvertisers)
        if (ICustomAds* ads = a.advertiserScript(); ads && ads->IsRewardVideoAvailable()) return true;
    return false;
}

engine::Routine Advertisements::DelayedShow(engine::Ref<engine::Component> adapter, CompleteMethod one,
                                            CompleteMethodWithAdvertiser two) {
    // Without the veil there is no wait and the network is asked straight away.
    if (enableLoadingShow) {
        AdsKit::ShowLoading(true, LOADING_SELF_HIDE_SECONDS);
        // Real time, so the wait also ends while the game's time scale is zero.
        co_await engine::WaitForSecondsRealtime(timeLoadingShow);
    }
    // The adapter was chosen before the wait; it is asked even if its video went away
    // meanwhile (it then does nothing and the veil hides itself).
    auto* ads = dynamic_cast<ICustomAds*>(adapter.get());
    // Covers both a component that has gone and one that is not an ad adapter, since dynamic_cast
    // gives null for either.
    if (!ads) co_return;
    // Place() started the HUD's loading state, and a video that is no longer ready will bring no
    // close notice to end it.
    if (!ads->IsRewardVideoAvailable() && onWatchRewardAdStop) onWatchRewardAdStop();
    // `two` decides the form of the call. A request of the second kind with an empty completion
    // therefore takes the other branch, where `one` is empty too.
    if (two) ads->ShowRewardVideo(std::move(two));
    else ads->ShowRewardVideo(std::move(one));
    // Means that the network has been asked to play; OnRewardedOpen is the notice for the video
    // itself.
    OnAdShow.Invoke(SupportedAdTypes::Rewarded);
}

engine::Routine Advertisements::NoVideoToast() {
    co_await engine::WaitForSeconds(NO_VIDEO_TOAST_DELAY);
    AdsKit::ShowToast(NO_VIDEO_TEXT);
}

// --- Consent -------------------------------------------------------------------------

void Advertisements::SetUserConsent(bool accept) {
    // Stored before UpdateConsent(), which reads the values back from the preferences.
    engine::PlayerPrefs::SetInt(USER_CONSENT_KEY, accept ? 1 : 2);
    UpdateConsent();
}

void Advertisements::SetCCPAConsent(bool accept) {
    engine::PlayerPrefs::SetInt(CCPA_CONSENT_KEY, accept ? 1 : 2);
    UpdateConsent();
}

void Advertisements::UpdateConsent() {
    // Before start-up a choice is only stored; ContinueInitialize() hands it to the networks
    // later.
    if (!initialized()) return;
    // A copy for the same reason as at start-up: an adapter may relay a notice while the loop
    // runs.
    const auto registered = allAdvertisers;
    for (const auto& a : registered)
        if (ICustomAds* ads = a.advertiserScript()) ads->UpdateConsent(GetUserConsent(), GetCCPAConsent());
}

UserConsent Advertisements::GetUserConsent() const { return ReadConsent(USER_CONSENT_KEY); }
UserConsent Advertisements::GetCCPAConsent() const { return ReadConsent(CCPA_CONSENT_KEY); }
// Tests only that the key exists, so a stored value other than 1 or 2 gives true here while
// GetUserConsent() returns Unset.
bool Advertisements::UserConsentWasSet() const { return engine::PlayerPrefs::HasKey(USER_CONSENT_KEY); }
bool Advertisements::CCPAConsentWasSet() const { return engine::PlayerPrefs::HasKey(CCPA_CONSENT_KEY); }

// --- Relays --------------------------------------------------------------------------

void Advertisements::Relay(engine::Event<const AdEventData&>& event, AdEventData data) {
    // Overwrites whatever placement the adapter filled in. Load notices get it too, so they carry
    // the placement of the latest request, or an empty one before the first.
    data.AdPlacement = positionShowRewarded;
    event.Invoke(data);
}

void Advertisements::HandleRewardedCallLoad(AdEventData data) { Relay(OnRewardedCallLoad, std::move(data)); }

void Advertisements::HandleRewardedRequest(AdEventData data) { Relay(OnRewardedRequest, std::move(data)); }

void Advertisements::HandleRewardedLoaded(AdEventData data) { Relay(OnRewardedLoaded, std::move(data)); }

void Advertisements::HandleRewardedLoadFailed(AdEventData data) { Relay(OnRewardedLoadFailed, std::move(data)); }

void Advertisements::HandleRewardedCallShow(AdEventData data) { Relay(OnRewardedCallShow, std::move(data)); }

void Advertisements::HandleRewardedOpen(AdEventData data) {
    Relay(OnRewardedOpen, std::move(data));
    // The veil goes only after the open listeners have run, and from here on its self-hide time no
    // longer matters.
    AdsKit::HideLoading();
}

void Advertisements::HandleRewardShowFailed(AdEventData data) {
    data.AdPlacement = positionShowRewarded;
    // The open notice that normally hides the veil may not have come, so it is hidden here.
    AdsKit::HideLoading();
    // Gives listeners that reacted to OnAdShow their matching end, as a normal close does.
    OnAdHide.Invoke(SupportedAdTypes::Rewarded);
    if (onWatchRewardAdStop) onWatchRewardAdStop();
}

void Advertisements::HandleRewardedClicked(AdEventData data) { Relay(OnRewardedClicked, std::move(data)); }

void Advertisements::HandleRewardedClosed(AdEventData data) {
    Relay(OnRewardedClosed, std::move(data));
    // Runs after the close listeners, and the HUD's loading state is stopped last.
    OnAdHide.Invoke(SupportedAdTypes::Rewarded);
    if (onWatchRewardAdStop) onWatchRewardAdStop();
}

void Advertisements::HandleRewardedPaid(AdEventData data) { data.AdPlacement = positionShowRewarded; }

void Advertisements::HandleRewardedRecieve(AdEventData data) { Relay(OnRewardedRecieve, std::move(data)); }

void Advertisements::HandlePaidEvent(int advertiser, SupportedAdTypes adType, const AdPaidData& paidData) {
    const std::string network = AdvertiserName(advertiser);
    const std::string type = AdTypeName(adType);
    OnPaid.Invoke(network, type, paidData);
    // Attribution is optional: without the component, listeners still get the revenue. It receives
    // the numeric network id, while OnPaid carries the name.
    if (auto* attribution = Zeo::MOD::ZeoKitObject::Find<Zeo::MOD::ZeoTokenAttribution>())
        attribution->LogRevenue(advertiser, paidData.Mediation, type, paidData.Value, paidData.CurrencyCode,
                                paidData.AdUnit);
}

std::string Advertisements::ConvertErrorMessage(std::string_view errorCode) {
    static const std::pair<const char*, const char*> kTexts[] = {
        {"-1", "ErrorCode unspecified"},
        {"0", "The ad request is invalid"},
        {"1", "The ad request was successful,but no ad was returned"},
        {"2", "There was an error loading data from the network"},
        {"3", "The ad server experienced a failure processing the request"},
        {"4", "The current device?s OS is below the minimum required version"},
        {"5", "The request was unable to be loaded before being timed out"},
        {"7", "The mediation response was invalid"},
        {"8", "Error finding or creating a mediation ad network adapter"},
        {"9", "A mediation ad network adapter received an ad request,but did not fill"},
        {"10", "Attempting to pass an invalid ad size to an adapter"},
        {"11", "Internal error"},
        {"12", "Invalid argument error"},
        {"13", "Received invalid response"},
        {"19", "Will not send request because the ad object has already been used"},
        {"20", "Will not send request because the application identifier is missing"},
        {"204", "No ads are currently eligible for your device"},
        {"508", "Calling a non Demand Only API in Demand Only mode"},
        {"509", "No ads to show"},
        {"510", "Server response failed/Adapters loading failure"},
        {"520", "No internet connection"},
        {"524", "Placement %@ has reached its limit as defined per pace"},
        {"526", "Ad unit has reached its daily cap per session"},
        {"1022", "Cannot show an RV while another RV is showing"},
        {"1023", "Show RV called when there are no available ads to show"},
        {"1036", "Cannot show an interstitial while another interstitial is showing"},
        {"1037", "Cannot load an interstitial while another interstitial is showing"},
        {"-23", "You are attempting to show a fullscreen ad, another fullscreen ad was still showing."},
        {"-24", "You are attempting to show a fullscreen ad before it has been loaded"},
        {"-1000", "The ad request failed due to a generic network error"},
        {"-1001", "The ad request timed out due to a slow internet connection"},
        {"-1009", "The ad request failed because the device is not connected to the internet"},
        {"-5001", "The ad failed to load due to no networks being able to fill"},
        {"-5601", "The SDK failed to load an ad because it could not find the top Activity"},
        {"-5602", "The SDK failed to display an ad"},
    };
    // Compares whole strings, so "1" matches neither "-1" nor "1022", and a code written as "01"
    // gets the general text.
    for (const auto& [code, text] : kTexts)
        if (errorCode == code) return text;
    return "No Ads Error";
}

}  // namespace ZeoMobileAds

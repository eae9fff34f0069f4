/*
 * Forwards the ad service's needs to the common component and the remote configuration, and holds
 * no state of its own. Both are looked up again on each call, so a kit object that appears later
 * is picked up without registration. When the veil, the toast or the remote configuration is
 * absent, the calls do nothing or return an empty result.
 */
#include "game/services/ads/ads_kit.h"

#include "engine/core/game_object.h"
#include "game/services/analytics/zeo_kit_object.h"
#include "game/services/connectivity/zeo_common.h"
#include "game/services/connectivity/zeo_const.h"
#include "game/services/remote_config/zeo_remote_config.h"

namespace ZeoMobileAds {
namespace {

// Null while there is no kit object carrying the component, so each caller tests the result first.
Zeo::MOD::ZeoRemoteConfig* Remote() { return Zeo::MOD::ZeoKitObject::Find<Zeo::MOD::ZeoRemoteConfig>(); }

}  // namespace

void AdsKit::InitializeCommon() { ZeoPlugins::ZeoCommon::Initialize(); }

bool AdsKit::IsInternetAvailability() { return ZeoPlugins::ZeoCommon::Instance().IsInternetAvailability(); }

void AdsKit::ShowLoading(bool isHasIconAd, float timeOut) {
    if (auto* veil = ZeoPlugins::ZeoCommon::UI().PopupLoading.get()) veil->ShowLoading(isHasIconAd, timeOut);
}

void AdsKit::HideLoading() {
    if (auto* veil = ZeoPlugins::ZeoCommon::UI().PopupLoading.get()) veil->HideLoading();
}

void AdsKit::ShowToast(const std::string& text) {
    auto* toast = ZeoPlugins::ZeoCommon::UI().goToastNoVideo.get();
    if (!toast) return;
    // Off and on again, so a toast still on screen starts over from its beginning.
    toast->gameObject()->SetActive(false);
    toast->gameObject()->SetActive(true);
    toast->StartShow(text);
}

bool AdsKit::DisableAllDebugLog() { return ZeoPlugins::ZeoCONST::DisableAllDebugLog(); }

bool AdsKit::DisableAllDebugMode() { return ZeoPlugins::ZeoCONST::DisableAllDebugMode(); }

bool AdsKit::PlacementSwitch(std::string_view position) {
    const auto* remote = Remote();
    return remote && remote->GetBoolCustomConfig(position);
}

std::optional<RemoteAdValues> AdsKit::FetchedAdValues() {
    const auto* remote = Remote();
    // Only the tuning numbers wait for a successful fetch; the order text, the unit ids and the
    // placement switches are read from the component as it stands.
    if (!remote || !remote->IsFetchSuccess) return std::nullopt;
    RemoteAdValues v;
    v.MaxRetryLoadAd = remote->MaxRetryLoadAd;
    v.WaitWaterfallLoadAd = remote->WaitWaterfallLoadAd;
    v.WaitAdditionRetryLoadAd = remote->WaitAdditionRetryLoadAd;
    v.DisableResetWaterfallWhenLoadSuccess = remote->DisableResetWaterfallWhenLoadSuccess;
    v.EnableShowLoadingAds = remote->EnableShowLoadingAds;
    v.TimeShowLoadingAds = remote->TimeShowLoadingAds;
    return v;
}

std::string AdsKit::AdOrderJson() {
    const auto* remote = Remote();
    return remote ? remote->AdOrderJson : std::string();
}

std::string AdsKit::RemoteRewardedId(int advertiser) {
    const auto* remote = Remote();
    if (!remote) return {};
    // Points at the optional record so that nothing is copied. Two tests follow: a null pointer
    // means the id has no record here (only 0, 6 and 9 do), and an empty optional means the record
    // was not supplied.
    const std::optional<Zeo::MOD::AdKey>* key = advertiser == 0   ? &remote->NetworkKey0
                                                : advertiser == 6 ? &remote->NetworkKey6
                                                : advertiser == 9 ? &remote->NetworkKey9
                                                                  : nullptr;
    return key && *key ? (*key)->rewarded_id : std::string();
}

}  // namespace ZeoMobileAds

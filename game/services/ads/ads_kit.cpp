#include "game/services/ads/ads_kit.h"

namespace ZeoMobileAds {

AdsKit::LinkSet& AdsKit::Links() { return engine::Engine::Current().Service<LinkSet>(); }

void AdsKit::InitializeCommon() {
    if (auto& f = Links().initializeCommon) f();
}

bool AdsKit::IsInternetAvailability() {
    auto& f = Links().isInternetAvailability;
    return f ? f() : true;
}

void AdsKit::ShowLoading(bool isHasIconAd, float timeOut) {
    if (auto& f = Links().showLoading) f(isHasIconAd, timeOut);
}

void AdsKit::HideLoading() {
    if (auto& f = Links().hideLoading) f();
}

void AdsKit::ShowToast(const std::string& text) {
    if (auto& f = Links().showToast) f(text);
}

bool AdsKit::DisableAllDebugLog() {
    auto& f = Links().disableAllDebugLog;
    return f ? f() : false;
}

bool AdsKit::DisableAllDebugMode() {
    auto& f = Links().disableAllDebugMode;
    return f ? f() : false;
}

bool AdsKit::PlacementSwitch(std::string_view position) {
    auto& f = Links().getBoolCustomConfig;
    if (!f) return false;
    return f(position).value_or(false);
}

std::optional<RemoteAdValues> AdsKit::FetchedAdValues() {
    auto& f = Links().fetchedAdValues;
    return f ? f() : std::nullopt;
}

std::string AdsKit::AdOrderJson() {
    auto& f = Links().adOrderJson;
    return f ? f() : std::string();
}

std::string AdsKit::RemoteRewardedId(int advertiser) {
    auto& f = Links().remoteRewardedId;
    return f ? f(advertiser) : std::string();
}

}  // namespace ZeoMobileAds

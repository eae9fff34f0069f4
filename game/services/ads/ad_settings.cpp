/*
 * Builds the ad settings tree from JSON, from the whole asset down to single ids. Load fetches the
 * resource and hands it to FromJson, which calls one reader per nested type; these rely on the
 * tolerant field readers, so a bad value costs one field and not the tree.
 * MediationSettingsFromJson is also used for the advertisers of an ad order. The two Find methods
 * then search the finished lists.
 */
#include "game/services/ads/ad_settings.h"

#include <string>

#include "game/services/ads/ad_json_fields.h"

namespace ZeoMobileAds {
namespace {

using engine::Json;
using namespace json_fields;

// A missing or unusable field reads as 0. Fractions are cut and large numbers held at the int
// limit: 12.7 becomes 12, and 5000000000 becomes 2147483647.
AdTypeSettings AdTypeSettingsFromJson(const Json& j) {
    AdTypeSettings s;
    s.adType = IntField(j, "adType");
    s.orderAndroid = IntField(j, "orderAndroid");
    s.orderiOS = IntField(j, "orderiOS");
    s.orderWindows = IntField(j, "orderWindows");
    s.weightAndroid = IntField(j, "weightAndroid");
    s.weightiOS = IntField(j, "weightiOS");
    s.weightWindows = IntField(j, "weightWindows");
    s.percentAndroid = IntField(j, "percentAndroid");
    s.percentiOS = IntField(j, "percentiOS");
    s.percentWindows = IntField(j, "percentWindows");
    return s;
}

// The values are given by position, so their order must match the member order of AdvertiserId.
AdvertiserId AdvertiserIdFromJson(const Json& j) {
    return {StringField(j, "id"), StringField(j, "displayName"), BoolField(j, "notRequired")};
}

PlatformSettings PlatformSettingsFromJson(const Json& j) {
    PlatformSettings p;
    p.platform = StringField(j, "platform");
    p.enabled = BoolField(j, "enabled");
    // An absent id object is read as an empty one, which gives empty strings and `notRequired`
    // false.
    p.appId = AdvertiserIdFromJson(ObjectField(j, "appId"));
    p.idBanner = AdvertiserIdFromJson(ObjectField(j, "idBanner"));
    p.idInterstitial = AdvertiserIdFromJson(ObjectField(j, "idInterstitial"));
    p.idRewarded = AdvertiserIdFromJson(ObjectField(j, "idRewarded"));
    p.idAppOpen = AdvertiserIdFromJson(ObjectField(j, "idAppOpen"));
    p.idNative = AdvertiserIdFromJson(ObjectField(j, "idNative"));
    p.idMrec = AdvertiserIdFromJson(ObjectField(j, "idMrec"));
    p.hasBanner = BoolField(j, "hasBanner");
    p.hasInterstitial = BoolField(j, "hasInterstitial");
    p.hasRewarded = BoolField(j, "hasRewarded");
    p.hasAppOpen = BoolField(j, "hasAppOpen");
    p.hasNative = BoolField(j, "hasNative");
    p.hasMrec = BoolField(j, "hasMrec");
    p.directedForChildren = BoolField(j, "directedForChildren");
    // Read by hand because ForEachObject passes on only objects and these entries are strings.
    // Entries of another kind are skipped, and the rest keep their order.
    if (const auto it = j.find("testDeviceIds"); it != j.end() && it->is_array())
        for (const Json& id : *it)
            if (id.is_string()) p.testDeviceIds.push_back(id.get<std::string>());
    return p;
}

AdvertiserSettings AdvertiserSettingsFromJson(const Json& j) {
    AdvertiserSettings a;
    a.advertiser = IntField(j, "advertiser");
    a.useSDK = BoolField(j, "useSDK");
    a.preprocessorDirective = StringField(j, "preprocessorDirective");
    a.sdkLink = StringField(j, "sdkLink");
    // Entries that are not objects are dropped, so an index in this list can differ from the index
    // in the JSON array.
    ForEachObject(j, "platformSettings",
                  [&](const Json& p) { a.platformSettings.push_back(PlatformSettingsFromJson(p)); });
    return a;
}

}  // namespace

// Each ad type has its own sub-object; one that is missing gives a group of zeros, the same as one
// written out with zeros.
MediationSettings MediationSettingsFromJson(const Json& j) {
    MediationSettings m;
    m.advertiser = IntField(j, "advertiser");
    m.advertiserName = StringField(j, "advertiserName");
    m.bannerSettings = AdTypeSettingsFromJson(ObjectField(j, "bannerSettings"));
    m.interstitialSettings = AdTypeSettingsFromJson(ObjectField(j, "interstitialSettings"));
    m.rewardedSettings = AdTypeSettingsFromJson(ObjectField(j, "rewardedSettings"));
    m.appOpenSettings = AdTypeSettingsFromJson(ObjectField(j, "appOpenSettings"));
    m.nativeSettings = AdTypeSettingsFromJson(ObjectField(j, "nativeSettings"));
    m.customNativeSettings = AdTypeSettingsFromJson(ObjectField(j, "customNativeSettings"));
    m.mrecSettings = AdTypeSettingsFromJson(ObjectField(j, "mrecSettings"));
    return m;
}

AdSettings AdSettings::FromJson(const Json& j) {
    AdSettings s;
    if (!j.is_object()) return s;
    ForEachObject(j, "mediationSettings",
                  [&](const Json& m) { s.mediationSettings.push_back(MediationSettingsFromJson(m)); });
    ForEachObject(j, "advertiserSettings",
                  [&](const Json& a) { s.advertiserSettings.push_back(AdvertiserSettingsFromJson(a)); });
    s.debugMode = BoolField(j, "debugMode");
    s.debugLog = BoolField(j, "debugLog");
    // Only the MediationModes base is overwritten here, so the lists and flags read above stay as
    // they are.
    static_cast<MediationModes&>(s) = MediationModes::FromJson(j);
    // From here the struct's own defaults serve as fallbacks, so a missing key keeps the default
    // while an explicit 0 replaces it. A float field given 1e39, beyond float's range, also keeps
    // its default.
    s.MaxRetryLoadAd = IntField(j, "MaxRetryLoadAd", s.MaxRetryLoadAd);
    s.WaitWaterfallLoadAd = FloatField(j, "WaitWaterfallLoadAd", s.WaitWaterfallLoadAd);
    s.WaitAdditionRetryLoadAd = FloatField(j, "WaitAdditionRetryLoadAd", s.WaitAdditionRetryLoadAd);
    s.enableLoadingShow = BoolField(j, "enableLoadingShow", s.enableLoadingShow);
    s.timeLoadingShow = FloatField(j, "timeLoadingShow", s.timeLoadingShow);
    s.disableResetWaterfallWhenLoadSuccess =
        BoolField(j, "disableResetWaterfallWhenLoadSuccess", s.disableResetWaterfallWhenLoadSuccess);
    return s;
}

// None means the resource did not load or is not an object. An empty object still gives settings,
// filled with defaults.
std::optional<AdSettings> AdSettings::Load() {
    auto json = engine::Resources::Load(RESOURCE_PATH);
    if (!json || !json->is_object()) return std::nullopt;
    return FromJson(*json);
}

// The first match wins when an advertiser is listed twice. The pointer refers into
// `mediationSettings`, so it must not be kept after that list is changed or destroyed; null means
// no match.
const MediationSettings* AdSettings::FindMediation(int advertiser) const {
    for (const auto& m : mediationSettings)
        if (m.advertiser == advertiser) return &m;
    return nullptr;
}

// Follows the same rules as FindMediation, on `advertiserSettings`. An entry whose "advertiser"
// key was missing is stored as 0 and is found under 0.
const AdvertiserSettings* AdSettings::FindAdvertiser(int advertiser) const {
    for (const auto& a : advertiserSettings)
        if (a.advertiser == advertiser) return &a;
    return nullptr;
}

}  // namespace ZeoMobileAds

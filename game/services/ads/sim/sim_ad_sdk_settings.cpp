/*
 * Reads the simulated networks' settings from their asset and hands out one network's entry by id.
 * Load finds the asset and passes it to FromJson, and For then searches the result. Each stage
 * falls back to defaults instead of failing, so a caller gets usable settings even without an
 * asset.
 */
#include "game/services/ads/sim/sim_ad_sdk_settings.h"

#include "game/services/ads/ad_json_fields.h"

namespace ZeoMobileAds::Sim {

using namespace json_fields;

SimAdSdkSettings SimAdSdkSettings::FromJson(const engine::Json& json) {
    SimAdSdkSettings s;
    if (!json.is_object()) return s;
    ForEachObject(json, "networks", [&](const engine::Json& j) {
        SimNetworkSettings n;
        // Every field is read with its current value as the fallback, so an entry needs to name
        // only what differs from SimNetworkSettings.
        n.advertiser = IntField(j, "advertiser", n.advertiser);
        n.initializeDelay = FloatField(j, "initializeDelay", n.initializeDelay);
        n.loadDelay = FloatField(j, "loadDelay", n.loadDelay);
        n.fillRate = FloatField(j, "fillRate", n.fillRate);
        n.errorCode = IntField(j, "errorCode", n.errorCode);
        // An empty text counts as not set and keeps the default; the asset cannot blank out a
        // message.
        if (auto msg = StringField(j, "errorMessage"); !msg.empty()) n.errorMessage = msg;
        n.offlineErrorCode = IntField(j, "offlineErrorCode", n.offlineErrorCode);
        n.videoLength = FloatField(j, "videoLength", n.videoLength);
        n.backgroundNotices = BoolField(j, "backgroundNotices", n.backgroundNotices);
        if (auto src = StringField(j, "adSource"); !src.empty()) n.adSource = src;
        const auto micros = j.find("paidMicros");
        // Read directly as 64 bits because the amount is an int64_t; a value that is not a number
        // leaves the default.
        if (micros != j.end() && micros->is_number()) n.paidMicros = micros->get<int64_t>();
        if (auto c = StringField(j, "currency"); !c.empty()) n.currency = c;
        if (auto p = StringField(j, "precision"); !p.empty()) n.precision = p;
        s.networks.push_back(n);
    });
    return s;
}

SimAdSdkSettings SimAdSdkSettings::Load() {
    if (!engine::Resources::Exists(RESOURCE_PATH)) return {};
    auto json = engine::Resources::Load(RESOURCE_PATH);
    return json ? FromJson(*json) : SimAdSdkSettings{};
}

SimNetworkSettings SimAdSdkSettings::For(int advertiser) const {
    // The first match wins when an id is listed twice.
    for (const auto& n : networks)
        if (n.advertiser == advertiser) return n;
    SimNetworkSettings fallback;
    fallback.advertiser = advertiser;
    return fallback;
}

}  // namespace ZeoMobileAds::Sim

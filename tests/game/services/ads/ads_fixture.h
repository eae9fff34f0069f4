/*
 * Tests describe their networks as NetworkSetup values, which Configure turns into two JSON
 * assets: the service's settings and the simulated SDKs' behaviour. Start then makes the facade,
 * which brings the service up on those assets, and Step moves the engine forward while waiting for
 * background notices. Anything the start should see, such as switches, remote values or being
 * offline, has to be set before Start. Recorded events, the log and the simulated SDKs are what
 * the tests then look at.
 */
#pragma once
// A fresh engine with the ad service's settings written to a temporary content root,
// the kit's connectivity and placement switches under the test's control, and the
// simulated networks stepped frame by frame (each frame waits for the notices
// the network-0 SDK raises on its own thread, so frame counts are reproducible).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/network_reachability.h"
#include "game/services/ads/ads_kit.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/custom_ads_base.h"
#include "game/services/ads/sim/sim_ad_networks.h"
#include "game/services/ads/sim/sim_rewarded_sdk.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/connectivity/zeo_common.h"
#include "game/services/connectivity/zeo_config.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

using Json = nlohmann::json;

// One network in the written settings.
struct NetworkSetup {
    int id = 0;
    // Lower orders are asked first, and 0 keeps the network out of the order list.
    int order = 1;
    int weight = 1;
    std::string unit = "unit";
    // Simulated behaviour.
    float loadDelay = 1;
    // With 1 the tests get a video from each load, with 0 each load fails with errorCode.
    float fillRate = 1;
    float videoLength = 5;
    int errorCode = 3;
    bool backgroundNotices = false;
};

class AdsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // The old content root is read in the initializer list, before the body replaces it. The body
    // may use dir_ because all members are built by then.
    explicit AdsFixture(engine::EngineOptions options = {})
        : eng(std::move(options)), savedRoot_(engine::Resources::Root()) {
        engine::Resources::SetRoot(dir_.path());
        engine::Debug::SetStderrEnabled(false);
        // The kit's connectivity check runs on the device's reachability only (no web
        // probe without check addresses); SetOnline moves both as a probe would.
        engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Reachability alone decides whether the kit is online, so no test depends on a real
        // connection.
        ZeoPlugins::ZeoConfig::SetEnableNetworkReachable(true);
        ZeoPlugins::ZeoConfig::SetEnableInternetConnection(false);
        ApplySwitches();
    }
    // The facade goes first, while the engine and the temporary content still exist. The other
    // calls undo static settings that would otherwise carry over into the next test.
    ~AdsFixture() override {
        facade.reset();
        engine::Reachability::SetOverride(std::nullopt);
        engine::Resources::SetRoot(savedRoot_);
        engine::Debug::SetStderrEnabled(true);
    }

    // The kit's remote configuration, where ZeoMOD keeps it.
    static Zeo::MOD::ZeoRemoteConfig& remote() { return Zeo::MOD::ZeoRemoteConfig::Instance(); }
    // The placement switches as the merged custom entries of the remote configuration.
    void ApplySwitches() {
        // Cleared first, so that a switch taken out of the map becomes absent rather than keeping
        // its last value.
        auto& entries = remote().customRemoteConfigs;
        entries.clear();
        for (const auto& [key, on] : switches) entries.push_back({key, on ? "True" : "False"});
    }
    void SetOnline(bool value) {
        engine::Reachability::SetOverride(value ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                : engine::NetworkReachability::NotReachable);
        // Reports the result directly, so the change counts from this call on without waiting for
        // a check to run.
        ZeoPlugins::ZeoCommon::Instance().HandleConnectionResult(
            value ? ZeoPlugins::ConnectionResult::Working : ZeoPlugins::ConnectionResult::NetworkCardDisabled);
    }
    ZeoPlugins::ZeoCanvas& kitCanvas() { return ZeoPlugins::ZeoCommon::UI(); }
    // A popup that does not exist counts as hidden.
    bool veilShown() { return kitCanvas().PopupLoading && kitCanvas().PopupLoading->isShowing(); }
    bool veilIcon() {
        auto* veil = kitCanvas().PopupLoading.get();
        return veil && veil->IconAds && veil->IconAds->activeSelf();
    }
    // The toast's text while its object is active, else empty.
    std::string toastText() {
        auto* toast = kitCanvas().goToastNoVideo.get();
        // The whole parent chain must be active, so a toast under a hidden parent reads as empty
        // too.
        if (!toast || !toast->gameObject()->activeInHierarchy() || !toast->text) return {};
        return toast->text->text();
    }

    // The service's settings asset for these networks (mediation 0 order, 1 percent).
    static Json AdSettings(const std::vector<NetworkSetup>& nets, int rewardedMediation = 0) {
        // Each network gets one entry in both lists, joined by its id: one holds its order and
        // weight, the other its SDK switch and unit id.
        Json mediation = Json::array();
        Json advertisers = Json::array();
        for (const auto& n : nets) {
            mediation.push_back(
                {{"advertiser", n.id},
                 {"rewardedSettings", {{"adType", 3}, {"orderAndroid", n.order}, {"weightAndroid", n.weight}}}});
            advertisers.push_back(
                {{"advertiser", n.id},
                 {"useSDK", true},
                 {"platformSettings", Json::array({{{"platform", "Android"},
                                                    {"enabled", true},
                                                    {"appId", {{"id", "app-" + std::to_string(n.id)}}},
                                                    {"idRewarded", {{"id", n.unit}}}}})}});
        }
        // The veil and the extra retry wait are off, so timings in a test come from the simulated
        // delays unless its edit turns them on.
        return {{"rewardedMediation", rewardedMediation},
                {"MaxRetryLoadAd", 10},
                {"WaitAdditionRetryLoadAd", 0},
                {"enableLoadingShow", false},
                {"timeLoadingShow", 0},
                {"mediationSettings", mediation},
                {"advertiserSettings", advertisers}};
    }

    // Every simulated network initializes without delay and pays 25000 micros per video, which is
    // 25000 / 1000000 = 0.025 in the revenue that tests expect.
    static Json SimSettings(const std::vector<NetworkSetup>& nets) {
        Json list = Json::array();
        for (const auto& n : nets)
            list.push_back({{"advertiser", n.id},
                            {"initializeDelay", 0},
                            {"loadDelay", n.loadDelay},
                            {"fillRate", n.fillRate},
                            {"errorCode", n.errorCode},
                            {"videoLength", n.videoLength},
                            {"backgroundNotices", n.backgroundNotices},
                            {"adSource", "source-" + std::to_string(n.id)},
                            {"paidMicros", 25000}});
        return {{"networks", list}};
    }

    void Write(const std::string& asset, const Json& json) { WriteFile(dir_ / (asset + ".json"), json.dump(2)); }

    // Writes both assets; `edit` may change the service's settings first.
    void Configure(const std::vector<NetworkSetup>& nets, int rewardedMediation = 0,
                   const std::function<void(Json&)>& edit = nullptr) {
        Json settings = AdSettings(nets, rewardedMediation);
        // Runs after the defaults are filled in and before the file is written, so an edit
        // overrides any of them.
        if (edit) edit(settings);
        Write("AdSettingsData", settings);
        Write("SimAdSdkSettingsData", SimSettings(nets));
    }

    // Makes the facade (which starts the service), as the main controller does.
    void Start() {
        // Applied again because a test may have changed the map since the constructor ran.
        ApplySwitches();
        facade = std::make_unique<ZeoMobileAds::ZeoMobileAdImplement>();
    }

    // Runs whole frames of dt seconds. A failed wait for notices ends this function but not the
    // test that called it.
    void Step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            eng.Frame(dt);
            ASSERT_TRUE(ZeoMobileAds::Sim::SimAdNetworks::AwaitBackgroundNotices());
        }
    }
    // Rounds to the nearest frame: 2.2 s at 1/60 is 132 frames, and 1.5 s at 0.05 is 30.
    void StepSeconds(double seconds, double dt = kFrame) { Step(static_cast<int>(std::lround(seconds / dt)), dt); }

    ZeoMobileAds::Advertisements& ads() { return ZeoMobileAds::Advertisements::Instance(); }
    ZeoMobileAds::Sim::SimRewardedSdk& Sdk(int id) {
        auto* sdk = ZeoMobileAds::Sim::SimAdNetworks::Find(id);
        // Throws because a reference must be returned; the test framework reports the exception as
        // a failure of the running test.
        if (!sdk) throw std::runtime_error("no simulated network " + std::to_string(id));
        return *sdk;
    }
    template <class Adapter>
    Adapter& AdapterOf() {
        // Adapters are components on the service's own game object, so this works once the service
        // has registered its networks.
        auto* a = ads().gameObject()->GetComponent<Adapter>();
        if (!a) throw std::runtime_error("adapter not registered");
        return *a;
    }

    // Records every relayed event's action (with "@<network>" when asked).
    void RecordEvents(bool withNetwork = false) {
        auto& a = ads();
        // Holds pointers to the service's own events, so the handler is added to the originals and
        // not to copies. Calling this twice would record each event twice.
        for (auto* ev : {&a.OnRewardedCallLoad, &a.OnRewardedRequest, &a.OnRewardedLoaded, &a.OnRewardedLoadFailed,
                         &a.OnRewardedCallShow, &a.OnRewardedOpen, &a.OnRewardedClicked, &a.OnRewardedClosed,
                         &a.OnRewardedRecieve})
            ev->Add([this, withNetwork](const ZeoMobileAds::AdEventData& d) {
                // Both lists grow together, so placements[i] belongs to events[i].
                events.push_back(withNetwork ? d.AdAction + "@" + d.AdPlatForm : d.AdAction);
                placements.push_back(d.AdPlacement);
            });
    }
    int CountEvents(const std::string& action) const {
        return static_cast<int>(std::count(events.begin(), events.end(), action));
    }

    // Declared first and so destroyed last: the log capture and the facade below go away while the
    // engine is still there.
    engine::Engine eng;
    engine::LogCapture log;
    // The one placement most tests ask for is on by default; other placements have no switch at
    // all.
    std::map<std::string, bool> switches{{"video_win_claim", true}};
    std::vector<std::string> events;
    std::vector<std::string> placements;
    std::unique_ptr<ZeoMobileAds::ZeoMobileAdImplement> facade;

private:
    TempDir dir_;
    std::filesystem::path savedRoot_;
};

}  // namespace kestrel::test

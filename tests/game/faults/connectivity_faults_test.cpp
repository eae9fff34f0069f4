// The network goes away in the middle of a level and comes back: a rewarded video is
// watched, and its replacement cannot load while the device is offline, whether the
// kit has noticed the loss before the reload or not, and whether the kit watches the
// network at all. Once the network is back, both networks hold a video again.
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/net/network_reachability.h"
#include "game/data/config/game_config.h"
#include "game/services/ads/custom_ads_base.h"
#include "game/services/ads/sim/sim_ad_networks.h"
#include "game/services/ads/sim/sim_rewarded_sdk.h"
#include "game/services/ads/sim/sim_video_overlay.h"
#include "game/services/connectivity/zeo_common.h"
#include "game/services/connectivity/zeo_config.h"
#include "tests/game/faults/faults_fixture.h"

namespace kestrel::test {
namespace {

using engine::NetworkReachability;
using ZeoMobileAds::Sim::SimAdNetworks;
using ZeoMobileAds::Sim::SimRewardedSdk;

constexpr int kNetworks[] = {0, 6};

enum class Loss {
    BeforeTheReload,   // the kit has seen the loss when the watched video closes
    AsTheVideoCloses,  // the reload goes out before the kit can notice
};

struct LossCase {
    const char* name;
    Loss loss;
    bool kitWatchesTheNetwork;
    int offlineSeconds;
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class ConnectivityFaultsTest : public FaultsFixture, public ::testing::WithParamInterface<LossCase> {
protected:
    // The first level where the video buttons show, both networks quick and always filling.
    void BootWithVideos() {
        Launch(Kit::Real);
        Data().UserData.SetCurrentLevel(Consts::GameConfig::Instance().levelForTutorial);
        Data().UserData.SetGem(0);
        Boot();
        ASSERT_TRUE(RunUntil([] { return SimAdNetworks::Find(0) && SimAdNetworks::Find(6); }, 600));
        for (int id : kNetworks) {
            SimRewardedSdk* sdk = SimAdNetworks::Find(id);
            sdk->settings().fillRate = 1;
            sdk->settings().loadDelay = 0.25f;
            sdk->settings().videoLength = 2;
        }
        ASSERT_TRUE(WaitForArranging());
        ASSERT_TRUE(StepUntil(BothLoaded, 60 * 30)) << "the videos never loaded in the first place";
    }

    // Frames with the SDK thread's notices delivered in between.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frames(1);
            if (!SimAdNetworks::AwaitBackgroundNotices()) return false;
        }
        return done();
    }
    void Step(int frames) {
        StepUntil([] { return false; }, frames);
    }

    static bool BothLoaded() {
        for (int id : kNetworks)
            if (!SimAdNetworks::Find(id)->HasLoadedAd()) return false;
        return true;
    }
    static SimRewardedSdk* Showing() {
        for (int id : kNetworks)
            if (SimRewardedSdk* sdk = SimAdNetworks::Find(id); sdk->showing()) return sdk;
        return nullptr;
    }
    static ZeoMobileAds::CustomAdsBase& AdapterOf(SimRewardedSdk& sdk) {
        for (auto* adapter : engine::FindObjectsOfType<ZeoMobileAds::CustomAdsBase>(true))
            if (adapter->sdk() == &sdk) return *adapter;
        ADD_FAILURE() << "no adapter owns the SDK";
        std::abort();
    }
    static void SetOnline(bool online) {
        engine::Reachability::SetOverride(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable);
    }
};

TEST_P(ConnectivityFaultsTest, VideosLoadAgainOnceTheNetworkReturns) {
    const LossCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootWithVideos());
    ZeoPlugins::ZeoConfig::SetEnableNetworkReachable(c.kitWatchesTheNetwork);

    // A player buys a unit for a video and watches it to its end.
    ASSERT_TRUE(Tap("buyMeleeAd"));
    ASSERT_TRUE(StepUntil([] { return Showing() != nullptr; }, 120)) << "the tap played no video";
    SimRewardedSdk* watched = Showing();
    ASSERT_TRUE(StepUntil([watched] { return watched->remainingSeconds() <= 0; }, 60 * 5));
    if (c.loss == Loss::BeforeTheReload) {
        SetOnline(false);
        Step(90);  // the kit checks once a second
        if (c.kitWatchesTheNetwork) {
            ASSERT_FALSE(ZeoPlugins::ZeoCommon::Instance().IsInternetAvailability());
        }
    }
    ASSERT_TRUE(Tap(std::string(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME) + "/closeButton"));
    if (c.loss == Loss::AsTheVideoCloses) SetOnline(false);

    Step(60 * c.offlineSeconds);
    // Unwatched, the loss shows only as failed loads: long enough, and the retries end.
    if (!c.kitWatchesTheNetwork) {
        EXPECT_TRUE(AdapterOf(*watched).waterfall().GaveUp());
    }
    EXPECT_FALSE(watched->HasLoadedAd()) << "a video arrived without a network";

    SetOnline(true);
    EXPECT_TRUE(StepUntil(BothLoaded, 60 * 10)) << "the watched network did not load again within 10 s of the return";
}

INSTANTIATE_TEST_SUITE_P(Losses, ConnectivityFaultsTest,
                         ::testing::Values(LossCase{"SeenBeforeTheReload", Loss::BeforeTheReload, true, 20},
                                           LossCase{"AsTheVideoCloses", Loss::AsTheVideoCloses, true, 20},
                                           LossCase{"UnwatchedLongLoss", Loss::AsTheVideoCloses, false, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::test

// Network 6's adapter: completion at close with whether the reward came, its retry
// ladder, reloads after every close and after a failure to show.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "game/services/ads/custom_ads_network6.h"

namespace kestrel::test {
namespace {

using ZeoMobileAds::CustomAdsNetwork6;

class Network6Test : public AdsFixture {
protected:
    // Its notices are not sent from a background thread, unlike those of network 0, so a test can
    // expect them in a fixed frame.
    static NetworkSetup Net6() {
        NetworkSetup n;
        n.id = 6;
        n.unit = "unit-6";
        n.videoLength = 3;
        return n;
    }
    CustomAdsNetwork6& adapter() { return AdapterOf<CustomAdsNetwork6>(); }
    int requests() { return static_cast<int>(Sdk(6).requests().size()); }
    // Asks the service directly, to see what the adapter hands back.
    void Request() {
        // Skips the facade, which passes on only a success; here the false of an abandoned video
        // can be seen too.
        ads().ShowRewardedVideo(std::string("video_win_claim"),
                                ZeoMobileAds::CompleteMethod([this](bool ok) { results.push_back(ok); }));
    }
    // A list rather than a flag, so that no call, one call and repeated calls are all told apart.
    std::vector<bool> results;
};

TEST_F(Network6Test, ClosedBeforeTheRewardCallsBackWithFalseAndTheGameGetsNothing) {
    Configure({Net6()});
    Start();
    RecordEvents();
    StepSeconds(1.5);
    Request();
    int gameRewards = 0;
    // One second into a 3 s video, so the reward has not been earned.
    StepSeconds(1);
    Sdk(6).PressClose();
    Step(2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(CountEvents("receive"), 0);
    EXPECT_EQ(CountEvents("closed"), 1);

    // Through the facade the game's action stays uncalled.
    StepSeconds(1.5);
    // The close above started a new load, and the 1.5 s just stepped gave its 1 s delay time to
    // pass.
    facade->ShowRewardedVideo("video_win_claim", [&] { ++gameRewards; });
    StepSeconds(1);
    Sdk(6).PressClose();
    Step(2);
    EXPECT_EQ(gameRewards, 0);
}

TEST_F(Network6Test, AWatchedVideoCallsBackWithTrueAtCloseAfterTheRewardIsRelayed) {
    Configure({Net6()});
    Start();
    // The events and the completion write into the same list, which makes their relative order
    // visible.
    std::vector<std::string> order;
    ads().OnRewardedRecieve.Add([&](const ZeoMobileAds::AdEventData&) { order.push_back("receive"); });
    ads().OnRewardedClosed.Add([&](const ZeoMobileAds::AdEventData&) { order.push_back("closed"); });
    StepSeconds(1.5);
    ads().ShowRewardedVideo(std::string("video_win_claim"),
                            ZeoMobileAds::CompleteMethod([&](bool ok) { order.push_back(ok ? "true" : "false"); }));
    // Past the end of the 3 s video but before any close: the reward is noted in the adapter and
    // relayed, nothing more.
    StepSeconds(3.2);
    EXPECT_TRUE(adapter().rewardedVideoCompleted());
    EXPECT_EQ(order, std::vector<std::string>{"receive"}) << "the completion waits for the close";
    const int before = requests();
    Sdk(6).PressClose();
    Step();
    // The completion runs before the closed event is relayed. Network 0 does it the other way
    // round when its reward and close share a frame.
    EXPECT_EQ(order, (std::vector<std::string>{"receive", "true", "closed"}));
    EXPECT_EQ(requests(), before + 1) << "the next video is loaded at once";
}

struct LadderCase {
    float baseWait;
    // Seconds between one request and the next, one entry for each retry.
    std::vector<double> expected;
};

class Network6Ladder : public Network6Test, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(Network6Ladder, RetriesAfterGrowingDelaysThenOnlyWhenFocusReturns) {
    NetworkSetup n = Net6();
    n.fillRate = 0;
    // Without a load delay the measured gaps are the waits alone.
    n.loadDelay = 0;
    Configure({n}, 0, [](Json& s) { s["WaitAdditionRetryLoadAd"] = GetParam().baseWait; });
    Start();
    // Half second frames keep a run of more than two simulated hours short; the tolerance below is
    // two such frames.
    const double dt = 0.5;
    double total = 0;
    for (double d : GetParam().expected) total += d;
    // For base 0 the waits add up to 7640 s. The further 2000 s exceed the longest wait of 1280 s,
    // so an eleventh retry would be seen.
    StepSeconds(total + 2000, dt);
    const auto& reqs = Sdk(6).requests();
    // The first load plus one request for each retry, ten in all, as MaxRetryLoadAd sets.
    ASSERT_EQ(reqs.size(), GetParam().expected.size() + 1);
    for (size_t i = 1; i < reqs.size(); ++i)
        EXPECT_NEAR(reqs[i].realtime - reqs[i - 1].realtime, GetParam().expected[i - 1], 2 * dt) << "retry " << i;
    // A resume without an earlier pause is enough, and the request is made inside the call.
    eng.SendApplicationPause(false);
    EXPECT_EQ(reqs.size(), GetParam().expected.size() + 2);
}

// The wait is the base plus 20 * 2^n s, with n held at 6: the first retry waits 40 s, the sixth
// and later ones 1280 s. The base is added after the cap, so 5 gives 45 up to 1285.
INSTANTIATE_TEST_SUITE_P(Ladders, Network6Ladder,
                         ::testing::Values(LadderCase{0, {40, 80, 160, 320, 640, 1280, 1280, 1280, 1280, 1280}},
                                           LadderCase{5, {45, 85, 165, 325, 645, 1285, 1285, 1285, 1285, 1285}}),
                         [](const auto& info) {
                             // Cast to a whole number because a decimal point is not allowed in a
                             // test name.
                             return "BaseWait" + std::to_string(static_cast<int>(info.param.baseWait));
                         });

TEST_F(Network6Test, AFailureToShowReloadsAtOnceWithoutACallback) {
    Configure({Net6()});
    Start();
    RecordEvents();
    StepSeconds(1.5);
    Sdk(6).script().nextShowFailure = ZeoMobileAds::SdkError{-23, "sim.ads", "busy", ""};
    const int before = requests();
    Request();
    // Two frames are enough for the reload, with no wait in between as network 0 has.
    Step(2);
    EXPECT_EQ(requests(), before + 1);
    // Neither true nor false is reported: the completion belongs to a close, and this video was
    // not opened.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(CountEvents("closed"), 0);
    StepSeconds(1.5);
    EXPECT_TRUE(adapter().IsRewardVideoAvailable());
}

TEST_F(Network6Test, OfflineAtStartLoadsInTheFirstFrameOnline) {
    SetOnline(false);
    Configure({Net6()});
    Start();
    Step(60);
    EXPECT_EQ(requests(), 0);
    SetOnline(true);
    Step();
    EXPECT_EQ(requests(), 1);
}

TEST_F(Network6Test, CallShowReportsTheTimeSinceTheLastShow) {
    Configure({Net6()});
    Start();
    std::vector<int> distances;
    ads().OnRewardedCallShow.Add([&](const ZeoMobileAds::AdEventData& d) { distances.push_back(d.AdDistance); });
    StepSeconds(1.5);
    Request();
    StepSeconds(1);
    Sdk(6).PressClose();
    Step();
    StepSeconds(2);
    Request();
    // The first distance has no earlier show to refer to, so only the second one is checked.
    ASSERT_EQ(distances.size(), 2u);
    // Two seconds and a frame passed since the close. Counting from the start of the first show
    // would give about 3000 instead.
    EXPECT_NEAR(distances[1], 2000, 50) << "milliseconds since the previous close";
}

}  // namespace
}  // namespace kestrel::test

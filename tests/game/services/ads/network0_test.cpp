// Network 0's adapter over the simulated SDK, whose opened, reward and closed notices
// come from the SDK's own thread: the hand-over to the main thread, the order of the
// handled notices, the retry ladder, the offline lock, unit ids and request settings.
#include <gtest/gtest.h>

#include <thread>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/services/ads/custom_ads_network0.h"
#include "game/services/ads/custom_ads_unit.h"
#include "game/services/ads/sim/sim_video_overlay.h"

namespace kestrel::test {
namespace {

using ZeoMobileAds::CustomAdsNetwork0;

class Network0Test : public AdsFixture {
protected:
    // A two second video whose notices come from the SDK's thread, which is the case this adapter
    // has to hand over to the main thread.
    static NetworkSetup Net0() {
        NetworkSetup n;
        n.id = 0;
        n.unit = "unit-0";
        n.videoLength = 2;
        n.backgroundNotices = true;
        return n;
    }
    CustomAdsNetwork0& adapter() { return AdapterOf<CustomAdsNetwork0>(); }
    void Request() {
        facade->ShowRewardedVideo("video_win_claim", [this] {
            ++rewards;
            // Kept for comparison with the test's own thread, which is the one that runs the
            // frames.
            rewardThread = std::this_thread::get_id();
            // The frame number is part of the entry, so a test can tell both the order of two
            // notices and whether they shared a frame.
            sequence.push_back("reward@" + std::to_string(eng.clock().frameCount));
        });
    }
    void ListenClosed() {
        ads().OnRewardedClosed.Add([this](const ZeoMobileAds::AdEventData&) {
            sequence.push_back("closed@" + std::to_string(eng.clock().frameCount));
        });
    }
    // Presses in one frame and releases in the next, so the button sees two separate pointer
    // states. The position is taken once, before the press, so the release does not need the
    // object to exist any more.
    void Tap(const char* objectName) {
        auto* go = engine::GameObject::Find(objectName);
        ASSERT_NE(go, nullptr) << objectName;
        const engine::Vector2 p = engine::ui::RectTransform::Of(go)->screenCenter();
        eng.input().ReportPointer(true, p);
        Step();
        eng.input().ReportPointer(false, p);
        Step();
    }
    int requests() { return static_cast<int>(Sdk(0).requests().size()); }

    int rewards = 0;
    std::thread::id rewardThread;
    std::vector<std::string> sequence;
};

TEST_F(Network0Test, RewardAndCloseInOneFrameRelayTheCloseFirstThenRewardOnTheMainThread) {
    Configure({Net0()});
    Start();
    ListenClosed();
    // 90 frames are 1.5 s, enough for the load delay of 1 s.
    Step(90);
    // Makes the SDK close the video as soon as it ends, so the reward and the close arrive
    // together.
    Sdk(0).script().closeWhenFinished = true;
    Request();
    StepSeconds(2.2);
    ASSERT_EQ(sequence.size(), 2u);
    // Both prefixes are 7 characters long, so the rest of each entry is the frame number compared
    // below.
    EXPECT_EQ(sequence[0].substr(0, 7), "closed@");
    EXPECT_EQ(sequence[1].substr(0, 7), "reward@");
    EXPECT_EQ(sequence[0].substr(7), sequence[1].substr(7)) << "both were handled in the same frame";
    EXPECT_EQ(rewardThread, std::this_thread::get_id());
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("==> On Reward Ad Complete => "));
}

TEST_F(Network0Test, ClosingThroughTheOverlayBeforeTheRewardNeverCallsBackAndALaterVideoPaysOnce) {
    Configure({Net0()});
    Start();
    RecordEvents();
    Step(90);
    Request();
    Step(2);
    ASSERT_NE(engine::GameObject::Find(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME), nullptr);
    // Counted while the video shows, so the one extra request below can come only from the close.
    const int before = requests();
    // Only a few frames into a 2 s video, well before its reward is due.
    Tap("closeButton");
    Step(2);
    EXPECT_EQ(engine::GameObject::Find(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME), nullptr);
    EXPECT_EQ(CountEvents("closed"), 1);
    EXPECT_EQ(CountEvents("receive"), 0);
    EXPECT_EQ(requests(), before + 1) << "a close loads the next video";
    // Far longer than the abandoned video would have played, so a late reward would show up here.
    StepSeconds(10);
    EXPECT_EQ(rewards, 0);

    // The count must end at 1 and not 2: the callback of the abandoned request may not be paid
    // along with this one.
    Request();
    StepSeconds(2.2);
    Sdk(0).PressClose();
    Step(3);
    EXPECT_EQ(rewards, 1);
}

TEST_F(Network0Test, RetriesAfterTheLadderThenRestsUntilFocusReturns) {
    NetworkSetup n = Net0();
    // Each load fails, and with no delay, so the gap between two requests is the ladder's wait
    // alone.
    n.fillRate = 0;
    n.loadDelay = 0;
    Configure({n});
    Start();
    const double dt = 0.05;
    // The ten waits add up to 2 + 4 + 8 + 16 + 32 + 5 * 64 = 382 s, so 420 s covers them all.
    StepSeconds(420, dt);
    // A reference to the SDK's own list, so the later size checks see requests made after this
    // line.
    const auto& reqs = Sdk(0).requests();
    ASSERT_EQ(reqs.size(), 11u) << "the first load and ten retries";
    // The wait doubles from 2 s and is held at 64 s from the sixth retry on.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    for (size_t i = 1; i < reqs.size(); ++i)
        EXPECT_NEAR(reqs[i].realtime - reqs[i - 1].realtime, expected[i - 1], 3 * dt) << "retry " << i;
    EXPECT_EQ(adapter().waterfall().retryCount, 10);
    // More than three times the longest wait, so another retry would have been seen.
    StepSeconds(200, dt);
    EXPECT_EQ(reqs.size(), 11u);

    // No frame runs between these calls and the check, so the request has to be made inside the
    // resume call itself.
    eng.SendApplicationPause(true);
    eng.SendApplicationPause(false);
    EXPECT_EQ(reqs.size(), 12u) << "focus regained restarts a waterfall that gave up";
    // The restarted load fails as well, but it is a single attempt and does not begin the ladder
    // again.
    StepSeconds(200, dt);
    EXPECT_EQ(reqs.size(), 12u);
}

TEST_F(Network0Test, FailuresAreRelayedWithTheErrorText) {
    NetworkSetup n = Net0();
    n.fillRate = 0;
    n.errorCode = 2;
    Configure({n});
    std::vector<std::string> messages;
    // Added before Start so that the first failure can't be missed.
    ads().OnRewardedLoadFailed.Add([&](const ZeoMobileAds::AdEventData& d) { messages.push_back(d.AdErrorMessage); });
    Start();
    // The first load fails after 1 s and its retry waits 2 s more, so just one failure falls
    // within 1.5 s.
    StepSeconds(1.5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "There was an error loading data from the network");
    // The adapter keeps the code as text, while the relayed message is the text that code maps to.
    EXPECT_EQ(adapter().lastLoadFailure().ErrorCode, "2");
    EXPECT_EQ(adapter().lastLoadFailure().ErrorDomain, "sim.ads");
}

TEST_F(Network0Test, OfflineLoadsWaitForTheFirstFrameOnline) {
    // Comes before Start, because the first load is tried as soon as the network is up.
    SetOnline(false);
    Configure({Net0()});
    Start();
    RecordEvents();
    // Two seconds offline: the load is put off by the lock, not sent and failed.
    Step(120);
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(adapter().reloadLocked());
    SetOnline(true);
    // A single frame has to be enough both to notice the connection and to send the waiting load.
    Step();
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(adapter().reloadLocked());
    StepSeconds(1.5);
    EXPECT_TRUE(adapter().IsRewardVideoAvailable());
}

TEST_F(Network0Test, TheLockDoesNotReloadAVideoThatIsStillShowable) {
    Configure({Net0()});
    Start();
    StepSeconds(1.5);
    ASSERT_TRUE(adapter().IsRewardVideoAvailable());
    const int before = requests();
    SetOnline(false);
    // Asking for a load while offline sets the lock even though a video is ready.
    adapter().LoadRewardedVideo();
    EXPECT_TRUE(adapter().reloadLocked());
    SetOnline(true);
    // Back online the lock is lifted, but the ready video is kept, so the request count stays as
    // it was.
    Step(3);
    EXPECT_FALSE(adapter().reloadLocked());
    EXPECT_EQ(requests(), before);
}

TEST_F(Network0Test, AFailureToShowHidesTheVeilKeepsTheRewardAndReloadsShortlyAfter) {
    // One value is the veil's time and doubles here as the wait before the reload, so both steps
    // can be told apart by stepping in between.
    Configure({Net0()}, 0, [](Json& s) {
        s["enableLoadingShow"] = true;
        s["timeLoadingShow"] = 0.1;
    });
    int hudStops = 0;
    ads().onWatchRewardAdStop = [&] { ++hudStops; };
    Start();
    RecordEvents();
    StepSeconds(1.5);
    // Applies to the next show only; the load that follows is not affected.
    Sdk(0).script().nextShowFailure = ZeoMobileAds::SdkError{-5602, "sim.ads", "display failed", ""};
    const int before = requests();
    Request();
    EXPECT_TRUE(veilShown());
    // The veil ends at about 0.1 s and the show fails then. The reload is due 0.1 s after that, so
    // at this point it has not been sent.
    StepSeconds(0.2);
    EXPECT_FALSE(veilShown());
    EXPECT_EQ(hudStops, 1);
    EXPECT_EQ(requests(), before);
    // Now about 0.35 s after the request, which is past the reload time of roughly 0.2 s plus some
    // frames.
    StepSeconds(0.15);
    EXPECT_EQ(requests(), before + 1) << "reloaded after the waterfall wait of 0.1 s";
    StepSeconds(5);
    EXPECT_EQ(rewards, 0);
}

// One row of the precedence table: the ids offered by two of the sources and the one that must
// reach the SDK.
struct UnitCase {
    const char* remote;
    const char* code;
    const char* expected;
};

class Network0Units : public Network0Test, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(Network0Units, CodeBeatsRemoteBeatsSettings) {
    NetworkSetup n = Net0();
    n.unit = "settings-unit";
    Configure({n});
    const std::string remoteId = GetParam().remote;
    const auto key = [](std::string id) {
        Zeo::MOD::AdKey k;
        k.rewarded_id = std::move(id);
        return k;
    };
    if (!remoteId.empty()) remote().NetworkKey0 = key(remoteId);
    // A key for another network is always present, to show that the adapter reads only its own.
    remote().NetworkKey6 = key("not-this-network");
    // Set before Start, since the first request goes out within the next two frames and carries
    // the id chosen by then.
    ZeoMobileAds::CustomAdsUnit::SetRewardVideoId(0, GetParam().code);
    Start();
    Step(2);
    ASSERT_EQ(requests(), 1);
    EXPECT_EQ(Sdk(0).requests()[0].unitId, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Network0Units,
    ::testing::Values(UnitCase{"", "", "settings-unit"}, UnitCase{"remote-unit", "", "remote-unit"},
                      UnitCase{"remote-unit", "code-unit", "code-unit"}, UnitCase{"", "code-unit", "code-unit"}),
    [](const auto& info) {
        // Test names must be unique and hold only letters, digits and underscores, so they are
        // built from which sources are filled: the row with both becomes RemoteCode.
        return std::string(*info.param.remote ? "Remote" : "NoRemote") + (*info.param.code ? "Code" : "NoCode");
    });

TEST_F(Network0Test, NoUnitIdMeansNoLoads) {
    NetworkSetup n = Net0();
    n.unit = "";
    Configure({n});
    Start();
    // Two seconds, twice the load delay, so a load would have been sent and finished by now.
    Step(120);
    EXPECT_EQ(requests(), 0);
    EXPECT_FALSE(ads().IsRewardVideoAvailable());
}

TEST_F(Network0Test, ChildDirectedSettingsReachTheRequestConfigurationAndExtras) {
    Configure({Net0()}, 0, [](Json& s) {
        // The first platform entry of the only network, as AdSettings writes it.
        auto& p = s["advertiserSettings"][0]["platformSettings"][0];
        p["directedForChildren"] = true;
        p["testDeviceIds"] = Json::array({"TEST-DEVICE"});
    });
    Start();
    Step(2);
    const auto& config = Sdk(0).requestConfiguration();
    // The single children flag sets the rating, both tags and the extra on the request; none of
    // them is configured by itself.
    EXPECT_EQ(config.maxAdContentRating, "G");
    EXPECT_EQ(config.tagForChildDirectedTreatment, 1);
    EXPECT_EQ(config.tagForUnderAgeOfConsent, 1);
    EXPECT_EQ(config.testDeviceIds, std::vector<std::string>{"TEST-DEVICE"});
    ASSERT_EQ(requests(), 1);
    EXPECT_EQ(Sdk(0).requests()[0].extras.at("is_designed_for_families"), "true");
}

TEST_F(Network0Test, ShowWithoutALoadedVideoDoesNothing) {
    NetworkSetup n = Net0();
    n.fillRate = 0;
    Configure({n});
    Start();
    RecordEvents();
    StepSeconds(1.5);
    bool called = false;
    // Goes straight to the adapter, past the service's own choice of a ready network, so the
    // adapter's check is what is tested.
    adapter().ShowRewardVideo(ZeoMobileAds::CompleteMethod([&](bool) { called = true; }));
    Step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(CountEvents("call_show"), 0);
    EXPECT_FALSE(Sdk(0).showing());
}

TEST_F(Network0Test, TheLifeOfOneVideoIsRelayedInOrder) {
    Configure({Net0()});
    Start();
    RecordEvents();
    StepSeconds(1.5);
    Request();
    // The 2 s video has ended, so the reward is handled in an earlier frame than the close, and
    // here it comes first.
    StepSeconds(2.2);
    Sdk(0).PressLearnMore();
    Sdk(0).PressClose();
    Step(3);
    // The close starts the next load at once. Its "loaded" is missing because 3 frames are far
    // less than the 1 s load delay.
    const std::vector<std::string> expected = {"call_load", "request", "loaded", "call_show", "open",
                                               "receive",   "clicked", "closed", "call_load", "request"};
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace kestrel::test

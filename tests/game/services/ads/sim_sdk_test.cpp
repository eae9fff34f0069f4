// The simulated ad network: timing and fill from its settings or a script, the
// full-screen countdown video, and notices from its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/services/ads/sim/sim_ad_networks.h"
#include "game/services/ads/sim/sim_ad_sdk_settings.h"
#include "game/services/ads/sim/sim_notice_worker.h"
#include "game/services/ads/sim/sim_rewarded_sdk.h"
#include "game/services/ads/sim/sim_video_overlay.h"

namespace {

using namespace ZeoMobileAds;
using namespace ZeoMobileAds::Sim;

// Starts `sdk`, loads one video that closes when it ends and shows it, a frame for each
// step: what a player's one watched video asks of the network.
void LoadAndShowOne(engine::Engine& eng, SimRewardedSdk& sdk, const RewardedAdListener& l) {
    // The frame after Initialize lets it finish before the load is asked for. Only one frame
    // follows the load, so callers set loadDelay to 0 or there would be no ad to show. Show is the
    // last step: its notices are still to come, and the caller has to run the frames that bring
    // them.
    sdk.SetListener(l);
    sdk.script().closeWhenFinished = true;
    sdk.Initialize("key", [] {});
    eng.RunFrames(1);
    sdk.LoadRewarded("u", {});
    eng.RunFrames(1);
    sdk.Show();
}

// Turns each listener call into a line of text in notices, so a test can compare what was reported
// and in which order. The engine is declared before the SDK and so outlives it.
class SimSdkTest : public ::testing::Test {
protected:
    SimSdkTest() {
        // The tests' frame counts rest on these values: at 60 frames a second the load takes about
        // 60 frames and the video about 180. Error code 9 is what an unfilled load must report.
        SimNetworkSettings s;
        s.advertiser = 3;
        s.loadDelay = 1;
        s.videoLength = 3;
        s.errorCode = 9;
        sdk = std::make_unique<SimRewardedSdk>(s);
        RewardedAdListener l;
        l.onLoaded = [this](const std::string& source) { notices.push_back("loaded " + source); };
        l.onFailedToLoad = [this](const SdkError& e) { notices.push_back("failed " + std::to_string(e.code)); };
        l.onOpened = [this] { notices.push_back("opened"); };
        l.onFailedToShow = [this](const SdkError& e) { notices.push_back("show_failed " + std::to_string(e.code)); };
        l.onClicked = [this] { notices.push_back("clicked"); };
        l.onRewardEarned = [this](const std::string&, double) { notices.push_back("reward"); };
        l.onClosed = [this] { notices.push_back("closed"); };
        l.onPaid = [this](int64_t micros, const std::string& currency, const std::string&) {
            notices.push_back("paid " + std::to_string(micros) + " " + currency);
        };
        sdk->SetListener(l);
        sdk->Initialize("app-key", [this] { notices.push_back("ready"); });
        // Initialize reports back within a frame; its "ready" is then dropped so that each test
        // starts from an empty list.
        Step(1);
        notices.clear();
    }
    // Waits after every frame for notices still on their way, so the next frame and the checks see
    // them. A failed wait ends only this helper, not the test that called it.
    void Step(int frames, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            eng.Frame(dt);
            ASSERT_TRUE(SimAdNetworks::AwaitBackgroundNotices());
        }
    }
    std::string Countdown() {
        auto* o = sdk->overlay();
        return o && o->countdown ? o->countdown->text() : "<none>";
    }

    engine::Engine eng;
    std::unique_ptr<SimRewardedSdk> sdk;
    std::vector<std::string> notices;
};

TEST_F(SimSdkTest, ALoadAnswersAfterItsDelayFilledOrWithTheSettingsCode) {
    sdk->LoadRewarded("u", {});
    // 55 frames are about 0.92 s, short of the 1 s delay; the next 10 bring it to about 1.08 s.
    Step(55);
    EXPECT_TRUE(notices.empty());
    Step(10);
    EXPECT_EQ(notices, std::vector<std::string>{"loaded SimulatedSource"});
    EXPECT_TRUE(sdk->CanShowAd());
    // A fill rate of 0 makes the outcome certain, so no luck is involved in the second load.
    sdk->settings().fillRate = 0;
    sdk->LoadRewarded("u", {});
    Step(65);
    EXPECT_EQ(notices.back(), "failed 9");
}

TEST_F(SimSdkTest, ScriptedLoadsComeFirstInOrderWithTheirOwnDelay) {
    sdk->script().loads = {{.fill = false, .errorCode = 2, .delay = 0.1f},
                           {.fill = true, .errorCode = 0, .delay = 0.2f}};
    sdk->LoadRewarded("u", {{"npa", "1"}});
    sdk->LoadRewarded("u", {});
    // 8 frames are about 0.13 s, past the first delay of 0.1 s but not the second of 0.2 s. After
    // 14 frames, about 0.23 s, both have answered, so the delays run side by side from the
    // request; one after the other they would need 0.3 s.
    Step(8);
    EXPECT_EQ(notices, std::vector<std::string>{"failed 2"});
    Step(6);
    EXPECT_EQ(notices, (std::vector<std::string>{"failed 2", "loaded SimulatedSource"}));
    ASSERT_EQ(sdk->requests().size(), 2u);
    EXPECT_EQ(sdk->requests()[0].extras.at("npa"), "1");
}

TEST(SimSdk, LoadsWithoutAnApplicationKeyFailWithCode20) {
    engine::Engine eng;
    SimRewardedSdk sdk(SimNetworkSettings{});
    std::vector<int> codes;
    RewardedAdListener l;
    l.onFailedToLoad = [&](const SdkError& e) { codes.push_back(e.code); };
    sdk.SetListener(l);
    sdk.Initialize("", [] {});
    eng.RunFrames(1);
    sdk.LoadRewarded("u", {});
    // The delay is left at its default here, so plenty of frames are run. Comparing the whole list
    // also shows that the load is answered just once.
    eng.RunFrames(200);
    EXPECT_EQ(codes, std::vector<int>{20});
}

TEST_F(SimSdkTest, TheVideoCountsDownAndRewardsOnlyAtTheEnd) {
    sdk->LoadRewarded("u", {});
    Step(61);
    notices.clear();
    sdk->Show();
    // Checked before any frame runs: Show itself uses up the loaded ad.
    EXPECT_FALSE(sdk->CanShowAd()) << "an ad plays once";
    ASSERT_NE(engine::GameObject::Find(SimVideoOverlay::OBJECT_NAME), nullptr);
    Step(1);
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "paid 10000 USD"}));
    EXPECT_EQ(Countdown(), "Reward in 3");
    // The label rounds the remaining time up: after 62 frames about 1.97 s are left, which reads
    // as 2. Another 120 frames pass the 3 s mark and bring the reward.
    Step(61);
    EXPECT_EQ(Countdown(), "Reward in 2");
    Step(120);
    EXPECT_EQ(notices.back(), "reward");
    EXPECT_EQ(Countdown(), "Reward earned");
    EXPECT_TRUE(sdk->showing()) << "the viewer closes the video";
    sdk->PressClose();
    Step(1);
    EXPECT_EQ(notices.back(), "closed");
    // The overlay's removal is looked for one frame after the closed notice, not in the same
    // frame.
    Step(1);
    EXPECT_EQ(engine::GameObject::Find(SimVideoOverlay::OBJECT_NAME), nullptr);
}

TEST_F(SimSdkTest, ClosingEarlyEarnsNothingAndLearnMoreClicks) {
    sdk->LoadRewarded("u", {});
    Step(61);
    notices.clear();
    sdk->Show();
    // Half a second into a 3 s video. The 300 frames after the close run well past its full
    // length, so a countdown left running would show up as a late "reward".
    Step(30);
    sdk->PressLearnMore();
    sdk->PressClose();
    Step(1);
    Step(300);
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "paid 10000 USD", "clicked", "closed"}));
}

TEST_F(SimSdkTest, ShowingWithoutAnAdOrDuringAnotherFailsToShow) {
    sdk->Show();
    Step(1);
    // Code -24 answers a show with nothing loaded, -23 one made while a video is already up.
    EXPECT_EQ(notices, std::vector<std::string>{"show_failed -24"});
    sdk->LoadRewarded("u", {});
    Step(61);
    sdk->Show();
    sdk->Show();
    Step(1);
    // Searched for anywhere in the list, since the load and the first show add notices of their
    // own.
    EXPECT_NE(std::find(notices.begin(), notices.end(), "show_failed -23"), notices.end());
    EXPECT_TRUE(sdk->showing()) << "the first show goes on";
}

TEST(SimSdk, BackgroundNoticesRunOnTheSdkThreadTogether) {
    engine::Engine eng;
    SimNetworkSettings s;
    s.backgroundNotices = true;
    s.loadDelay = 0;
    s.videoLength = 0;
    SimRewardedSdk sdk(s);
    // Atomic because the callbacks may run on two threads. Each one counts the thread it finds
    // itself on, compared with the test's own.
    std::atomic<int> offMain{0};
    std::atomic<int> onMain{0};
    const auto mainId = std::this_thread::get_id();
    const auto where = [&] { (std::this_thread::get_id() == mainId ? onMain : offMain).fetch_add(1); };
    RewardedAdListener l;
    l.onLoaded = [&](const std::string&) { where(); };
    l.onOpened = where;
    l.onRewardEarned = [&](const std::string&, double) { where(); };
    l.onClosed = where;
    LoadAndShowOne(eng, sdk, l);
    eng.RunFrames(2);
    // The three notices off the main thread are opened, reward and closed; reading the counters
    // before this wait could miss some of them.
    ASSERT_TRUE(sdk.AwaitBackgroundNotices());
    EXPECT_EQ(onMain.load(), 1) << "loads are reported on the main thread";
    EXPECT_EQ(offMain.load(), 3);
}

// Without a thread of its own (the browser build) the worker keeps the notices until the
// frame waits for them, then runs them there, in order, with those they post; what is
// left when it goes still runs.
TEST(SimSdk, NoticesWithoutAThreadRunWhereTheFrameWaits) {
    std::vector<std::string> ran;
    std::vector<std::thread::id> on;
    {
        SimNoticeWorker worker(false);
        worker.Post([&] {
            ran.push_back("opened");
            on.push_back(std::this_thread::get_id());
            // Posted from inside a running notice, this goes to the back of the queue, behind
            // "closed", and AwaitIdle returns only after running it too.
            worker.Post([&] { ran.push_back("reward"); });
        });
        worker.Post([&] { ran.push_back("closed"); });
        EXPECT_TRUE(ran.empty()) << "nothing runs inside the call that posts";
        EXPECT_TRUE(worker.AwaitIdle());
        EXPECT_EQ(ran, (std::vector<std::string>{"opened", "closed", "reward"}));
        EXPECT_EQ(on, std::vector<std::thread::id>{std::this_thread::get_id()});
        // Nothing waits for this one, so only the worker's destructor at the end of the block can
        // run it. The lists live outside the block for that reason.
        worker.Post([&] { ran.push_back("late"); });
    }
    EXPECT_EQ(ran.back(), "late") << "a notice still queued runs when the worker goes";
}

// The headless simulator's frames: the same notices, in the same frames, on the frame's
// own thread, so nothing waits on a thread a busy machine schedules late.
TEST(SimSdk, TheSimulatorRunsThreadNoticesInTheStepThatMadeThem) {
    engine::Engine eng;
    SimAdNetworks::Current().RunThreadNoticesInStep(true);
    SimNetworkSettings s;
    s.backgroundNotices = true;
    s.loadDelay = 0;
    s.videoLength = 0;
    SimRewardedSdk sdk(s);
    // A plain vector is enough as long as each notice runs on this thread; one that did not would
    // carry the suffix and fail the comparison.
    std::vector<std::string> seen;
    const auto mainId = std::this_thread::get_id();
    const auto note = [&](const char* what) {
        seen.push_back(std::string(what) + (std::this_thread::get_id() == mainId ? "" : " off the main thread"));
    };
    RewardedAdListener l;
    l.onOpened = [&] { note("opened"); };
    l.onRewardEarned = [&](const std::string&, double) { note("reward"); };
    l.onClosed = [&] { note("closed"); };
    LoadAndShowOne(eng, sdk, l);
    // One frame and no AwaitBackgroundNotices: the notices have to arrive within the step itself.
    eng.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "reward", "closed"}));
}

TEST(SimSdkSettings, EntriesByNetworkWithDefaultsForTheRest) {
    const auto settings = SimAdSdkSettings::FromJson(engine::Json::parse(
        R"({"networks": [{"advertiser": 6, "loadDelay": 0.5, "fillRate": 0.25, "errorCode": 509, "adSource": "X"}]})"));
    const auto six = settings.For(6);
    EXPECT_FLOAT_EQ(six.loadDelay, 0.5f);
    EXPECT_FLOAT_EQ(six.fillRate, 0.25f);
    EXPECT_EQ(six.errorCode, 509);
    EXPECT_EQ(six.adSource, "X");
    // Network 2 has no entry, yet the result still carries the number asked for, with a fill rate
    // of 1.
    const auto two = settings.For(2);
    EXPECT_EQ(two.advertiser, 2);
    EXPECT_FLOAT_EQ(two.fillRate, 1);
}

}  // namespace

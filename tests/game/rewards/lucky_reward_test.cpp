// The lucky reward: when it shows (once per level, video ready, level gates), its
// flight (timing, pause, restart), the touch that opens its popup, and the collect
// that pays the drawn amount after a video.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer_event_data.h"
#include "game/data/config/remote_config_data.h"
#include "game/rewards/lucky_reward.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/rewards/reward_controller.h"
#include "game/scenes/reward_popups.h"
#include "offline_lucky_fixture.h"

using Controllers::PopupLuckyReward;
using kestrel::test::RewardsFixture;
using Puzzle::LuckyReward;
using Puzzle::RewardController;

namespace {

class LuckyTest : public RewardsFixture {
protected:
    LuckyTest() {
        activity.reset();  // no offline earnings in the way
        Data().UserData.SetCurrentLevel(2);
    }

    void BootAt(int level) {
        Data().UserData.SetCurrentLevel(level);
        Boot();
        Frames(1);
        controller = main->RewardController.get();
        ASSERT_NE(controller, nullptr) << "the reward controller registers with the main controller";
        reward = controller->reward.get();
        // What a level scene's battle controller does when its level starts.
        controller->CheckAndShowReward();
        Frames(1);
    }

    // Looks at the whole parent chain, so a reward under a hidden parent counts as not flying, as
    // does one that has not been booted yet.
    bool Flying() const { return reward && reward->gameObject()->activeInHierarchy(); }
    float X() const { return reward->transform().position().x; }
    PopupLuckyReward* popup() const { return popups->PopupLuckyReward.get(); }

    // A player's touch on the reward through the main camera.
    void TouchReward() {
        // A camera is made once, when none is present yet; the tag is what lets Camera::main()
        // find it on the next touch.
        if (!engine::Camera::main()) {
            engine::GameObject* cam = engine::GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform().SetPosition({0, 7, -6});
            cam->AddComponent<engine::Camera>();
        }
        // The reward moves, so its screen point is worked out at the moment of the touch. Press
        // and release are reported with a frame after each, so that the game sees them as two
        // separate states.
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(reward->transform().position());
        eng().input().ReportPointer(true, {screen.x, screen.y});
        Frames(1);
        eng().input().ReportPointer(false, {screen.x, screen.y});
        Frames(1);
    }

    RewardController* controller = nullptr;
    LuckyReward* reward = nullptr;
};

TEST_F(LuckyTest, ShownOnlyWithAVideoReadyAtALevelThatAllowsIt) {
    struct Case {
        int level;
        int levelForTutorial;
        int freeCoinShow;
        bool videoReady;
        bool shown;
    };
    const Case cases[] = {
        {1, 2, 0, true, false},  // a tutorial level
        {2, 2, 0, true, true},   {0, 0, 0, true, true},
        {2, 2, 5, true, false},  // the remote "free_coin_show" holds it back
        {4, 2, 5, true, false},  {5, 2, 5, true, true},
        {3, 2, 0, false, false},  // no video ready
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("level index {}, tutorial {}, free coin {}, video {}", c.level, c.levelForTutorial,
                                 c.freeCoinShow, c.videoReady));
        Relaunch();
        activity.reset();
        Consts::GameConfig::Instance().levelForTutorial = c.levelForTutorial;
        Consts::RemoteConfigData::SetFreeCoinShow(c.freeCoinShow);
        video.ready = c.videoReady;
        BootAt(c.level);
        Frames(3);
        EXPECT_EQ(Flying(), c.shown);
        EXPECT_EQ(controller->isShowing, c.shown);
    }
}

TEST_F(LuckyTest, AppearsAsSoonAsAVideoIsReadyAndStaysWhenVideosRunOut) {
    video.ready = false;
    BootAt(2);
    Seconds(5);
    EXPECT_FALSE(Flying());
    video.ready = true;
    // One frame is enough, which shows that the controller keeps asking for a video while it
    // waits.
    Frames(1);
    EXPECT_TRUE(Flying());
    video.ready = false;
    // Readiness matters for appearing, not for staying: a reward already in the air is not
    // withdrawn.
    Seconds(2);
    EXPECT_TRUE(Flying());
}

TEST_F(LuckyTest, OncePerLevelUntilTheNextLevelStarts) {
    BootAt(2);
    Frames(1);
    ASSERT_TRUE(Flying());
    // A battle starts: gone for the level, although a video is still ready.
    controller->Stop();
    // The video stays ready during these two seconds, so a controller that was still checking
    // would show the reward again.
    Seconds(2);
    EXPECT_FALSE(Flying());
    // A presentation's hide and show does not bring back a stopped reward.
    controller->Hide();
    controller->Show();
    EXPECT_FALSE(Flying());

    // The next level: shown again, from the start of its flight.
    controller->CheckAndShowReward();
    // The call only makes the reward eligible again; the showing itself happens in the next frame.
    EXPECT_FALSE(controller->isShowing);
    Frames(1);
    ASSERT_TRUE(Flying());
    // The tolerance leaves room for the little distance flown in the frame that showed it.
    EXPECT_NEAR(X(), reward->from.x, 0.2f);
}

TEST_F(LuckyTest, HiddenForAPresentationComesBackWhereItWas) {
    BootAt(2);
    Seconds(3);
    ASSERT_TRUE(Flying());
    controller->Hide();
    EXPECT_FALSE(Flying());
    // Unlike after Stop, Show restores the reward here, at once and without another video check
    // having to run in a later frame.
    controller->Show();
    EXPECT_TRUE(Flying());
    EXPECT_EQ(controller->isShowing, true);
}

TEST_F(LuckyTest, TheFlightCrossesLinearlyPausesBetweenWavesAndRepeats) {
    Consts::GameConfig::Instance().delayBetweenRewardWave = 2;
    BootAt(2);
    ASSERT_TRUE(Flying());
    const float from = reward->from.x;
    const float to = reward->to.x;
    const float duration = reward->flightDuration;
    // Keeps the test meaningful: over a very short path the 0.1 tolerances below would accept
    // nearly any position.
    ASSERT_GT(to - from, 1.0f);
    // Where a linear flight stands after some seconds; a quarter of the duration gives from plus a
    // quarter of the distance.
    const auto along = [&](float seconds) { return from + (to - from) * seconds / duration; };
    // (The first step moves it from the frame after Show.)
    Seconds(duration / 4);
    EXPECT_NEAR(X(), along(duration / 4), 0.1f);
    Seconds(duration / 4);
    EXPECT_NEAR(X(), along(duration / 2), 0.1f);
    Seconds(duration / 2);
    EXPECT_NEAR(X(), to, 0.1f);
    // The pause between waves.
    Seconds(1.5);
    // 1.5 s of the 2 s pause have gone, so the reward still waits at the far end. The next step
    // spends the remaining 0.5 s and then a quarter of a flight.
    EXPECT_NEAR(X(), to, 1e-4f);
    // The next wave starts from the beginning.
    Seconds(0.5 + duration / 4);
    EXPECT_NEAR(X(), along(duration / 4), 0.1f);
    EXPECT_NEAR(reward->transform().position().y, reward->from.y, 1e-4f);
}

TEST_F(LuckyTest, BeforeItIsShownTheFlightIsPausedAtItsStart) {
    video.ready = false;
    BootAt(2);
    reward->RestartAndStop();
    Seconds(3);
    // Three seconds without movement show that the flight is both rewound and paused, not merely
    // hidden.
    EXPECT_NEAR(X(), reward->from.x, 1e-4f);
    EXPECT_FALSE(reward->flight().IsPlaying());
}

TEST_F(LuckyTest, TouchOpensThePopupWithTheAmountAndCollectPaysItAfterTheVideo) {
    BootAt(2);
    Seconds(2);
    ASSERT_TRUE(Flying());
    // Both unit prices are 100 and the multiplier 3.
    EXPECT_EQ(reward->gemReceive(), 300);
    EXPECT_EQ(reward->reward->text(), "+300");

    // Fixes the starting count, so the single play found later can only come from the touch.
    ASSERT_EQ(Plays("Audios/LuckyReward"), 0);
    TouchReward();
    ASSERT_TRUE(popup()->IsShowing());
    EXPECT_EQ(Plays("Audios/LuckyReward"), 1);
    EXPECT_TRUE(Logged("event free_click"));
    EXPECT_EQ(TextOf("PopupLuckyReward/MainObj/gemValue"), "300");
    // The flight waits while the popup is open.
    const float x = X();
    Seconds(1);
    // Exact equality is intended, since a paused flight must not move at all.
    EXPECT_EQ(X(), x);

    ASSERT_TRUE(Tap("PopupLuckyReward/MainObj/collectButton"));
    // Collecting only sends the request. The script keeps the completion, and the wallet, sound
    // and events change when Watch() runs it.
    EXPECT_EQ(video.asked, std::vector<std::string>{"video_free_gift_claim"});
    EXPECT_EQ(Wallet(), 0) << "nothing before the video is watched";
    EXPECT_EQ(Plays("Audios/CoinCollect"), 0);
    video.Watch();
    EXPECT_EQ(Wallet(), 300);
    EXPECT_EQ(Plays("Audios/CoinCollect"), 1);
    EXPECT_TRUE(Logged("event free_get free_reward=300"));
    EXPECT_TRUE(Logged("earn 300 Gem video_free_gift_claim"));
    EXPECT_TRUE(Logged("rewarded video_free_gift_claim Gem"));
    EXPECT_FALSE(Flying()) << "collected: gone for the level";
    EXPECT_FALSE(Visible("PopupLuckyReward/MainObj/collectButton"));
    EXPECT_TRUE(popup()->effect->gameObject()->activeSelf());

    // The popup closes 1.5 s later; the reward stays away, also after a presentation.
    Seconds(1.4);
    EXPECT_TRUE(popup()->IsShowing());
    Seconds(0.2);
    EXPECT_FALSE(popup()->IsShowing());
    controller->Hide();
    controller->Show();
    Seconds(2);
    EXPECT_FALSE(Flying());
    EXPECT_EQ(Wallet(), 300);
}

TEST_F(LuckyTest, ClosingWithoutCollectingResumesTheFlightWithTheSameAmount) {
    BootAt(2);
    Seconds(2);
    TouchReward();
    ASSERT_TRUE(popup()->IsShowing());
    // No video: the request goes nowhere and nothing is paid.
    video.ready = false;
    ASSERT_TRUE(Tap("PopupLuckyReward/MainObj/collectButton"));
    // Drops any completion the script stored for the tap, because it would store one whether or
    // not a video was ready.
    video.pending = nullptr;
    EXPECT_EQ(Wallet(), 0);

    const float x = X();
    ASSERT_TRUE(Tap("PopupLuckyReward/MainObj/BtnClose"));
    EXPECT_FALSE(popup()->IsShowing());
    Seconds(1);
    EXPECT_GT(X(), x) << "flying again";
    TouchReward();
    ASSERT_TRUE(popup()->IsShowing());
    EXPECT_EQ(popup()->amount(), 300);
}

TEST_F(LuckyTest, APaidVideoReportedTwicePaysOnce) {
    BootAt(2);
    Frames(1);
    TouchReward();
    ASSERT_TRUE(popup()->IsShowing());
    popup()->Collect();
    // Copied before Watch(), which moves the stored completion out; the copy is what allows the
    // second report.
    auto completion = video.pending;
    video.Watch();
    completion();
    // A second payment would make this 600.
    EXPECT_EQ(Wallet(), 300);
}

TEST_F(LuckyTest, TouchesWithoutAMainControllerAreIgnored) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    RewardController* alone = Scenes::BuildRewardController(holder->transform());
    LuckyReward* lonely = alone->reward.get();
    alone->CheckAndShowReward();
    Frames(2);
    ASSERT_TRUE(lonely->gameObject()->activeSelf()) << "shown: a video is ready at level index 2";
    Seconds(1);
    const float x = lonely->transform().position().x;
    lonely->OnPointerDown(engine::PointerEventData{});
    Seconds(1);
    EXPECT_GT(lonely->transform().position().x, x) << "still flying";
}

}  // namespace

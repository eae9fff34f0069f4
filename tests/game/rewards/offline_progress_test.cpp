// Offline earnings: the threshold, the 480-minute cap, the level's rate, a clock set
// back, the first start, once per start, and the two ways of collecting.
#include <gtest/gtest.h>

#include "game/common/my_func.h"
#include "game/data/config/game_config.h"
#include "game/shell/level_scene_manager.h"
#include "game/rewards/fortune_wheel.h"
#include "game/rewards/offline_progress.h"
#include "game/rewards/popup_offline_earning.h"
#include "offline_lucky_fixture.h"

using Controllers::OfflineProgress;
using Controllers::PopupOfflineEarning;
using kestrel::test::RewardsFixture;

namespace {

class OfflineTest : public RewardsFixture {
protected:
    // The player left at At(0) and comes back `minutesAway` later on level index `level`.
    void AwayFor(double minutesAway, int level = 0) {
        Data().SaveGameData.LastOfflineDateTime = At(0);
        Data().UserData.SetCurrentLevel(level);
        now = At(minutesAway);
    }
    PopupOfflineEarning* popup() const { return popups->PopupOfflineEarning.get(); }
    bool Offered() const { return popup() && popup()->IsShowing(); }
};

TEST_F(OfflineTest, TheAmountIsTheRateTimesTheWholeMinutesAwayUpToEightHours) {
    struct Case {
        double minutesAway;
        int minOfflineTime;
        int level;
        int64_t offered;  // 0: no popup
    };
    const Case cases[] = {
        {29, 30, 0, 0},            // below the threshold
        {29.99, 30, 0, 0},
        {30, 30, 0, 120},          // exactly the threshold, 4 a minute
        {30.9, 30, 0, 120},        // a started minute is not paid
        {479, 30, 0, 1916},
        {480, 30, 0, 1920},
        {481, 30, 0, 1920},        // the cap
        {2 * 24 * 60, 30, 0, 1920},
        {45, 30, 3, 0},            // level 4 pays nothing offline
        {45, 30, 99, 0},           // a level without a row
        {-120, 30, 0, 0},          // the clock was set back
        {-120, 0, 0, 0},           // ... even with no threshold at all
        {-0.5, 0, 0, 0},
        {0.5, 0, 0, 0},            // no whole minute
        {1, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} minutes away, threshold {}, level index {}", c.minutesAway, c.minOfflineTime,
                                 c.level));
        Relaunch();
        Consts::GameConfig::Instance().minOfflineTime = c.minOfflineTime;
        AwayFor(c.minutesAway, c.level);
        Boot();
        Seconds(1.5);
        ASSERT_EQ(Offered(), c.offered > 0);
        if (c.offered > 0) {
            EXPECT_EQ(popup()->GetGemNormal(), c.offered);
            EXPECT_EQ(TextOf("PopupOfflineEarning/MainObj/gemOfflineText"), Puzzle::MyFunc::FormatMoney(c.offered));
        }
    }
}

TEST_F(OfflineTest, TheSpanIsMeasuredBetweenInstantsAcrossAChangeOfTimeZone) {
    // Left at +02:00, back 100 minutes later at +00:00: the wall clock went back 20 minutes.
    Data().SaveGameData.LastOfflineDateTime = At(0);
    now = At(100, 0);
    Boot();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(popup()->GetGemNormal(), 400);
}

TEST_F(OfflineTest, TheComputationWaitsOneSecondAfterStart) {
    AwayFor(60);
    Boot();
    Seconds(0.9);
    EXPECT_FALSE(Offered());
    Seconds(0.2);
    EXPECT_TRUE(Offered());
}

TEST_F(OfflineTest, NothingOnTheFirstStartOrForATimeNeverRecorded) {
    struct Case {
        const char* what;
        std::optional<Puzzle::RewardControllerServices::UserActivity> activity;
        bool recorded;
    };
    const Case cases[] = {
        {"first start, a date left from elsewhere", Puzzle::RewardControllerServices::UserActivity{0, 1}, true},
        {"first start of a new player", Puzzle::RewardControllerServices::UserActivity{0, 1}, false},
        {"a later start that never went to the background", Puzzle::RewardControllerServices::UserActivity{0, 2}, false},
        {"no service kit, never recorded", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        activity = c.activity;
        Data().SaveGameData.LastOfflineDateTime = c.recorded ? At(0) : Puzzle::DateTime::MinValue();
        now = At(600);
        Boot();
        Seconds(3);
        EXPECT_FALSE(Offered());
        EXPECT_EQ(Wallet(), 0);
    }
    // The second start of the first day, with a recorded time, is paid.
    Relaunch();
    activity = Puzzle::RewardControllerServices::UserActivity{0, 2};
    AwayFor(600);
    Boot();
    Seconds(1.5);
    EXPECT_TRUE(Offered());
}

TEST_F(OfflineTest, PaidOncePerStartAndMeasuredFromTheLastPause) {
    AwayFor(60);
    Boot();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    ASSERT_TRUE(Tap("PopupOfflineEarning/MainObj/collectButton"));
    EXPECT_EQ(Wallet(), 240);
    EXPECT_FALSE(Offered());

    // Going to the background and back within the run pays nothing more.
    now = At(200);
    eng().SendApplicationPause(true);
    now = At(400);
    eng().SendApplicationPause(false);
    Seconds(5);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Wallet(), 240);

    // The next start measures from that pause: 200 minutes later.
    Relaunch();
    now = At(400);
    Boot();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(popup()->GetGemNormal(), 800);
}

TEST_F(OfflineTest, CollectPaysThePlainAmountOnce) {
    AwayFor(30);
    Boot();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(Plays("Audios/CoinCollect"), 0);
    popup()->Collect();
    popup()->Collect();
    EXPECT_EQ(Wallet(), 120);
    EXPECT_EQ(Plays("Audios/CoinCollect"), 1);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(analytics, std::vector<std::string>{"earn 120 Gem offline_claim"});
    EXPECT_TRUE(video.asked.empty());
}

TEST_F(OfflineTest, CollectMorePaysOnlyAfterTheVideo) {
    AwayFor(30);
    Boot();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    Frames(1);
    EXPECT_EQ(TextOf("PopupOfflineEarning/MainObj/collectMoreButton/collectMoreText"),
              std::to_string(Consts::GameConfig::Instance().gemOfflineMultiplyByWatchAd));

    // No video ready: the request goes nowhere, nothing is paid, the popup stays.
    video.ready = false;
    ASSERT_TRUE(Tap("PopupOfflineEarning/MainObj/collectMoreButton"));
    EXPECT_EQ(video.asked, std::vector<std::string>{"video_offline_claim"});
    video.pending = nullptr;
    Seconds(1);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(Wallet(), 0);
    EXPECT_TRUE(analytics.empty());

    // A watched video pays the amount times the segment the marker stopped on, once.
    ASSERT_TRUE(Tap("PopupOfflineEarning/MainObj/collectMoreButton"));
    const Puzzle::FortuneWheel& wheel = *popup()->fortuneWheel;
    EXPECT_FALSE(wheel.isSpining);
    const auto segment = wheel.GetResult(wheel.MarkerPosition());
    ASSERT_TRUE(segment);
    auto completion = video.pending;
    video.Watch();
    const int64_t paid = 120 * segment->multiply;
    EXPECT_EQ(popup()->GetGemAds(), paid);
    EXPECT_EQ(Wallet(), paid);
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(Logged(fmt::format("earn {} Gem video_offline_claim", paid)));
    EXPECT_TRUE(Logged("rewarded video_offline_claim Gem"));
    // A completion reported twice pays nothing more.
    completion();
    EXPECT_EQ(Wallet(), paid);
}

TEST_F(OfflineTest, TheMultipliedAmountFollowsTheMarkerAndPaysItsSegment) {
    AwayFor(100);
    Boot();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    Puzzle::FortuneWheel& wheel = *popup()->fortuneWheel;
    // The marker sweeps; the offer on the video button follows its segment.
    for (int i = 0; i < 40; ++i) {
        Frames(7);
        const auto segment = wheel.GetResult(wheel.MarkerPosition());
        ASSERT_TRUE(segment);
        ASSERT_EQ(TextOf("PopupOfflineEarning/MainObj/collectMoreButton/watchAdsGemText"),
                  Puzzle::MyFunc::FormatMoney(400 * segment->multiply));
    }
    // Held in the middle: x4.
    wheel.StopSpin();
    engine::Vector3 at = wheel.arrow->localPosition();
    at.x = 0;
    wheel.arrow->SetLocalPosition(at);
    popup()->CollectMore();
    video.Watch();
    EXPECT_EQ(Wallet(), 1600);
}

TEST_F(OfflineTest, NoPopupOncePastTheLastLevel) {
    AwayFor(100);
    Boot();
    auto* levels = engine::GameObject::Create("LevelSceneManager")->AddComponent<Controllers::LevelSceneManager>();
    main->LevelSceneManager = levels;
    levels->isFinished = true;
    Seconds(1.5);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Wallet(), 0);
}

TEST_F(OfflineTest, WithoutAPopupNothingIsPaid) {
    AwayFor(60);
    Boot();
    popups->PopupOfflineEarning.reset();
    Seconds(1.5);
    EXPECT_EQ(Wallet(), 0);
}

}  // namespace

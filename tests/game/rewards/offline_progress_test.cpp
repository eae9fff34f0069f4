// Offline earnings in the whole game from "Boot" on: the threshold, the 480-minute cap,
// the level's rate, a clock set back, the first start, once per start, the wait for the
// level, a slow remote fetch, leaving before the popup, and the two ways of collecting.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/store/pref_store.h"
#include "game/common/my_func.h"
#include "game/game_setup.h"
#include "game/data/config/game_config.h"
#include "game/battle/game_controller.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/ui_game_controller.h"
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
    OfflineTest() { engine::Debug::SetStderrEnabled(false); }
    ~OfflineTest() override { engine::Debug::SetStderrEnabled(true); }

    // The player left at At(0) and comes back `minutesAway` later on level index `level`.
    void AwayFor(double minutesAway, int level = 0) {
        Data().SaveGameData.LastOfflineDateTime = At(0);
        Data().UserData.SetCurrentLevel(level);
        now = At(minutesAway);
    }
    // The game from its first scene, a returning player's (the first-open gift taken),
    // with the remote fetch done at once unless a test holds it back.
    void Boot(bool fetchDone = true) {
        Data().UserData.SetIsFirstOpen(false);
        Data().UserData.SetReceiveFirstOpenGem(true);
        kit.fetchDone = fetchDone;
        engine::SceneManager::LoadScene(FirstSceneName());
        Frames(1);
        main = Controllers::MainController::Instance();
        popups = main ? main->Popup.get() : nullptr;
    }
    // The level stands before the player: its teams ready, the loading cover gone (or the
    // player is past the last level).
    static bool LevelStands() {
        Controllers::MainController* m = Controllers::MainController::Instance();
        if (!m) return false;
        if (m->LevelSceneManager && m->LevelSceneManager->isFinished) return true;
        const Puzzle::GameController* game = m->Game.get();
        const Controllers::UIGameController* hud = m->UIGame.get();
        return game && game->isReady() && hud && hud->FakeLoading && !hud->FakeLoading->activeSelf();
    }
    // Boot, then step until the level stands before the player.
    void Arrive() {
        Boot();
        ASSERT_TRUE(RunUntil(LevelStands, 3000));
    }
    static std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key); }
    PopupOfflineEarning* popup() const { return popups ? popups->PopupOfflineEarning.get() : nullptr; }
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
        {29, 30, 0, 0},  // below the threshold
        {29.99, 30, 0, 0},
        {30, 30, 0, 120},    // exactly the threshold, 4 a minute
        {30.9, 30, 0, 120},  // a started minute is not paid
        {479, 30, 0, 1916},
        {480, 30, 0, 1920},
        {481, 30, 0, 1920},  // the cap
        {2 * 24 * 60, 30, 0, 1920},
        {45, 30, 3, 0},    // level 4 pays nothing offline
        {45, 30, 99, 0},   // a level without a row
        {-120, 30, 0, 0},  // the clock was set back
        {-120, 0, 0, 0},   // ... even with no threshold at all
        {-0.5, 0, 0, 0},
        {0.5, 0, 0, 0},  // no whole minute
        {1, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            fmt::format("{} minutes away, threshold {}, level index {}", c.minutesAway, c.minOfflineTime, c.level));
        Relaunch();
        Consts::GameConfig::Instance().minOfflineTime = c.minOfflineTime;
        AwayFor(c.minutesAway, c.level);
        Arrive();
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
    Arrive();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(popup()->GetGemNormal(), 400);
}

TEST_F(OfflineTest, WhateverTheRemoteFetchTakesThePopupOpensOneSecondAfterTheLevelStands) {
    // Up to the fetch's time-out of 2 s; every scene load of the way closes open popups.
    for (const double fetchSeconds : {0.0, 0.2, 0.5, 1.5, 2.0}) {
        SCOPED_TRACE(fmt::format("a fetch of {} s", fetchSeconds));
        Relaunch();
        AwayFor(60);
        Boot(false);
        Seconds(fetchSeconds);
        kit.fetchDone = true;
        ASSERT_TRUE(RunUntil(
            [this] {
                EXPECT_FALSE(Offered()) << "not over the loading screens";
                return LevelStands();
            },
            3000));
        Seconds(0.9);
        EXPECT_FALSE(Offered());
        Seconds(0.2);
        ASSERT_TRUE(Offered());
        EXPECT_EQ(popup()->GetGemNormal(), 240);
        // It stays until the player takes it.
        Seconds(10);
        ASSERT_TRUE(Offered());
        const int64_t before = Wallet();
        ASSERT_TRUE(Tap("PopupOfflineEarning/MainObj/collectButton"));
        EXPECT_EQ(Wallet(), before + 240);
    }
}

TEST_F(OfflineTest, LeavingBeforeTakingTheEarningsKeepsThemForTheNextStart) {
    struct Case {
        const char* what;
        // Seconds of the run before the pause and the kill: while loading, or with the
        // popup open.
        bool popupOpen;
    };
    for (const Case c : {Case{"paused while loading", false}, Case{"paused with the popup open", true}}) {
        SCOPED_TRACE(c.what);
        Relaunch();
        AwayFor(60);
        Boot();
        if (c.popupOpen) {
            ASSERT_TRUE(RunUntil([this] { return Offered(); }, 3000));
        } else {
            Frames(5);
            ASSERT_FALSE(LevelStands());
        }
        now = At(70);
        eng().SendApplicationPause(true);
        EXPECT_NE(Stored("SaveGameData").find(At(0).ToString()), std::string::npos)
            << "the time away still starts where it started";
        // Killed in the background; back 50 minutes after leaving first.
        Relaunch();
        now = At(110);
        Arrive();
        Seconds(1.5);
        ASSERT_TRUE(Offered());
        EXPECT_EQ(popup()->GetGemNormal(), 440);
    }
}

TEST_F(OfflineTest, OncePaidTheTimeAwayMovesOnAtOnce) {
    AwayFor(60);
    Arrive();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    now = At(61);
    ASSERT_TRUE(Tap("PopupOfflineEarning/MainObj/collectButton"));
    Frames(2);
    EXPECT_NE(Stored("SaveGameData").find(At(61).ToString()), std::string::npos);
    // Killed without a pause and started again at once: nothing more to pay.
    Relaunch();
    now = At(62);
    Arrive();
    Seconds(3);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Wallet(), 240);
}

TEST_F(OfflineTest, ClosedByASceneLoadBeforeItIsPaidItOpensAgainOverTheNextLevel) {
    AwayFor(60);
    Arrive();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    engine::Ref<Puzzle::GameController> scene(main->Game);
    main->LevelSceneManager->RestartLevel();
    Frames(2);
    ASSERT_FALSE(Offered()) << "every scene load closes the popups";
    ASSERT_TRUE(RunUntil([&] { return !scene && LevelStands(); }, 3000));
    Seconds(1.1);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(popup()->GetGemNormal(), 240);
    ASSERT_TRUE(Tap("PopupOfflineEarning/MainObj/collectButton"));
    EXPECT_EQ(Wallet(), 240);
}

TEST_F(OfflineTest, NothingOnTheFirstStartOrForATimeNeverRecorded) {
    struct Case {
        const char* what;
        std::optional<Puzzle::GameServices::UserActivity> activity;
        bool recorded;
    };
    const Case cases[] = {
        {"first start, a date left from elsewhere", Puzzle::GameServices::UserActivity{0, 1}, true},
        {"first start of a new player", Puzzle::GameServices::UserActivity{0, 1}, false},
        {"a later start that never went to the background", Puzzle::GameServices::UserActivity{0, 2}, false},
        {"no service kit, never recorded", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        activity = c.activity;
        Data().SaveGameData.LastOfflineDateTime = c.recorded ? At(0) : Puzzle::DateTime::MinValue();
        now = At(600);
        Arrive();
        Seconds(3);
        EXPECT_FALSE(Offered());
        EXPECT_EQ(Wallet(), 0);
    }
    // The second start of the first day, with a recorded time, is paid.
    Relaunch();
    activity = Puzzle::GameServices::UserActivity{0, 2};
    AwayFor(600);
    Arrive();
    Seconds(1.5);
    EXPECT_TRUE(Offered());
}

TEST_F(OfflineTest, PaidOncePerStartAndMeasuredFromTheLastPause) {
    AwayFor(60);
    Arrive();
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
    Arrive();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    EXPECT_EQ(popup()->GetGemNormal(), 800);
}

TEST_F(OfflineTest, CollectPaysThePlainAmountOnce) {
    AwayFor(30);
    Arrive();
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
    Arrive();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    Frames(1);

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
    const int64_t paid = int64_t{120} * segment->multiply;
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
    Arrive();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    Puzzle::FortuneWheel& wheel = *popup()->fortuneWheel;
    // The marker sweeps; the multiplier and the amount on the video button follow its
    // segment.
    for (int i = 0; i < 40; ++i) {
        Frames(7);
        const auto segment = wheel.GetResult(wheel.MarkerPosition());
        ASSERT_TRUE(segment);
        ASSERT_EQ(TextOf("PopupOfflineEarning/MainObj/collectMoreButton/collectMoreText"),
                  std::to_string(segment->multiply));
        ASSERT_EQ(TextOf("PopupOfflineEarning/MainObj/collectMoreButton/watchAdsGemText"),
                  Puzzle::MyFunc::FormatMoney(int64_t{400} * segment->multiply));
    }
    // Stopped where the button reads x3: x3 is paid.
    for (int i = 0; i < 600 && wheel.GetResult(wheel.MarkerPosition())->multiply != 3; ++i) Frames(1);
    ASSERT_EQ(TextOf("PopupOfflineEarning/MainObj/collectMoreButton/collectMoreText"), "3");
    const int64_t before = Wallet();
    ASSERT_TRUE(Tap("PopupOfflineEarning/MainObj/collectMoreButton"));
    EXPECT_EQ(TextOf("PopupOfflineEarning/MainObj/collectMoreButton/collectMoreText"), "3");
    video.Watch();
    EXPECT_EQ(Wallet(), before + 1200);

    Relaunch();
    AwayFor(100);
    Arrive();
    Seconds(1.5);
    ASSERT_TRUE(Offered());
    // Held in the middle: x4.
    Puzzle::FortuneWheel& held = *popup()->fortuneWheel;
    held.StopSpin();
    engine::Vector3 at = held.arrow->localPosition();
    at.x = 0;
    held.arrow->SetLocalPosition(at);
    const int64_t start = Wallet();
    popup()->CollectMore();
    EXPECT_EQ(TextOf("PopupOfflineEarning/MainObj/collectMoreButton/collectMoreText"), "4");
    video.Watch();
    EXPECT_EQ(Wallet(), start + 1600);
}

TEST_F(OfflineTest, NoPopupOncePastTheLastLevel) {
    // A rate past the 100 levels of the table, so that only the end of the levels says no.
    std::string economy = kestrel::test::kRewardEconomy;
    const std::string lastRow = R"({"Lv": 6, "GemPerMinute": "4"})";
    economy.replace(economy.find(lastRow), lastRow.size(), lastRow + R"(, {"Lv": 101, "GemPerMinute": "4"})");
    Consts::GameConfig::Instance().customGemConfig = economy;
    AwayFor(100, 100);
    Arrive();
    ASSERT_TRUE(main->LevelSceneManager->isFinished);
    Seconds(1.5);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Wallet(), 0);
}

TEST_F(OfflineTest, WithoutAPopupNothingIsPaidAndTheTimeAwayIsKept) {
    AwayFor(60);
    Boot();
    popups->PopupOfflineEarning.reset();
    ASSERT_TRUE(RunUntil(LevelStands, 3000));
    Seconds(1.5);
    EXPECT_EQ(Wallet(), 0);
    eng().SendApplicationPause(true);
    EXPECT_NE(Stored("SaveGameData").find(At(0).ToString()), std::string::npos);
}

}  // namespace

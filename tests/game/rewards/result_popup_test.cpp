// The victory and defeat popups over a running level: the rewards from the tables, the
// free first multiplication, the skip button's delay, the video path, a missing video,
// and the final actions (next level, replay, boss retry).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_manager.h"
#include "engine/store/pref_store.h"
#include "game/common/const.h"
#include "game/data/records/record_json.h"
#include "game/common/my_func.h"
#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/gem_manager.h"
#include "game/services/ads/button_ad.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

// Plays the victory and defeat popups over a booted level and checks what each button pays, when
// it pays and which scene follows. Each test seeds the save data through Start, shows a popup,
// moves time on in frames or seconds, then taps buttons by name and compares the gem balance
// before and after. Level indices count from 0 while the reward rows and the closed boss list
// count from 1, so Start(3, ...) goes with row 4. The boolean given to Show picks between the
// ordinary and the boss result.
class ResultPopupTest : public LevelFlowFixture {
protected:
    // The game record as the store holds it now.
    static Puzzle::Data::SaveGameData Stored() {
        // Parsed afresh from the preferences rather than taken from Data(), so a test can tell a
        // change held in memory from one already written.
        auto record = Puzzle::Data::RecordJson::ReadSaveGameData(
            engine::PlayerPrefs::GetString(CONST::PLAYER_PREF_SAVE_GAME_DATA));
        // A record that cannot be read becomes a default one instead of failing here.
        return record ? std::move(record).value() : Puzzle::Data::SaveGameData{};
    }

    // Seeds the level and whether the free multiplication was used, then boots into it.
    void Start(int level, bool freeSpinUsed) {
        // Both values go in before the boot, so the level comes up with them already set.
        Data().UserData.SetCurrentLevel(level);
        Data().SaveGameData.receiveFreeSpin = freeSpinUsed;
        // ASSERT_TRUE needs a function returning void, so a failed boot is reported through gtest
        // and not as a result.
        ASSERT_TRUE(BootToArranging());
    }
    // The multiplier under the marker now.
    int SegmentNow(Controllers::PopupVictory* popup) {
        auto* wheel = popup->fortuneWheel.get();
        // With no segment under the marker the multiplier is 1, which leaves the reward as it is.
        auto segment = wheel->GetResult(wheel->MarkerPosition());
        return segment ? segment->multiply : 1;
    }
    bool Logged(const std::string& event) const {
        return std::find(kit.events.begin(), kit.events.end(), event) != kit.events.end();
    }
    // The shipped earn rows (their values are balance, not behaviour).
    static Puzzle::Data::EarnDOB EarnRow(int level) {
        // Takes the level number counted from 1. A level without a row yields a default EarnDOB.
        return Puzzle::Data::GemManager::Instance().EarnDataByLevel(level).value_or(Puzzle::Data::EarnDOB{});
    }
    static Puzzle::Data::EarnDOB BossEarnRow(int level) {
        return Puzzle::Data::BossGdl::Instance().EarnDataByLevel(level).value_or(Puzzle::Data::EarnDOB{});
    }
    static bool Contains(const std::vector<int>& list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    }
};

TEST_F(ResultPopupTest, TheFirstResultEverOffersOnlyTheFreeMultiplicationAndPaysItWithoutAVideo) {
    Start(0, false);
    Controllers::PopupVictory* popup = Victory();
    // Taken while the old level still stands: WaitForLevelSceneAfter needs the controller being
    // left behind to recognise the next one.
    const engine::Ref<Puzzle::GameController> scene(Game());
    popup->Show(false);
    Frames(40);
    const int64_t gem = popup->GemEarn;
    EXPECT_GE(gem, EarnRow(1).WinMin);
    // The upper bound is exclusive: a reward may equal WinMin but not WinMax.
    EXPECT_LT(gem, EarnRow(1).WinMax) << "the win row of level 1";
    EXPECT_EQ(TextOf("gemEarnInLevelText"), "+" + popup->GemText(gem));
    EXPECT_FALSE(Visible("skipButton"));
    EXPECT_FALSE(Visible("adIcon"));
    EXPECT_TRUE(Visible("moreGemButton"));
    EXPECT_TRUE(popup->fortuneWheel->isSpining);
    // The label follows the moving marker, so it is compared with the segment in the same frame,
    // with no time run in between.
    EXPECT_EQ(TextOf("watchAdsGemText"), popup->GemText(gem * SegmentNow(popup)));

    const int64_t before = Gems();
    ASSERT_TRUE(Tap("moreGemButton"));
    // Read after the tap, because the press is what stops the marker and settles the multiplier.
    const int multiply = popup->Multiply;
    EXPECT_GE(multiply, 2);
    EXPECT_FALSE(popup->fortuneWheel->isSpining);
    EXPECT_FALSE(Visible("moreGemButton"));
    // 1.3 s here and 0.3 s below bracket the payment at 1.5 s: nothing at 1.3 s, everything by 1.6
    // s.
    Seconds(1.3);
    EXPECT_EQ(Gems(), before) << "paid 1.5 s after the press";
    EXPECT_FALSE(Data().SaveGameData.receiveFreeSpin) << "the spin is used up only by the write that pays it";
    EXPECT_FALSE(Stored().receiveFreeSpin);
    // The label already shows the multiplied amount while the balance is still unchanged.
    EXPECT_EQ(TextOf("gemEarnInLevelText"), "+" + popup->GemText(gem * multiply));
    Seconds(0.3);
    EXPECT_EQ(Gems(), before + gem * multiply);
    EXPECT_TRUE(Stored().receiveFreeSpin);
    EXPECT_FALSE(Logged("win_more_coin_click")) << "no video was asked for";

    ASSERT_TRUE(WaitForLevelSceneAfter(scene));
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 2");
    EXPECT_FALSE(popup->IsShowing()) << "the scene load closed it";
}

TEST_F(ResultPopupTest, EveryAmountOfOnePopupTakesTheFormOfItsLargest) {
    Start(0, false);
    Controllers::PopupVictory* popup = Victory();
    popup->Show(false);
    Frames(2);
    struct Case {
        int64_t reward;
        int64_t shown;
        const char* text;
    };
    // The wheel tops out at x5: a reward of 341 may show as 1,705, in full like it.
    const Case cases[] = {
        {341, 341, "341"},        {341, 1705, "1,705"},      {19999, 19999, "19,999"},  {19999, 99995, "99,995"},
        {20000, 20000, "20.0K"},  {20000, 100000, "100.0K"}, {34100, 170500, "170.5K"}, {300000, 1500000, "1.5M"},
        {300000, 300000, "0.3M"}, {-50, -50, "-50"},
    };
    // The reward decides the form, through its fivefold. 19,999 x 5 = 99,995 stays in full, so
    // 19,999 does too; 20,000 x 5 = 100,000 turns to K, so 20,000 itself reads 20.0K. Likewise
    // 300,000 reads 0.3M because its largest amount is 1.5M.
    for (const Case& c : cases) {
        popup->GemEarn = c.reward;
        EXPECT_EQ(popup->GemText(c.shown), c.text) << c.shown << " of a reward of " << c.reward;
    }
}

TEST_F(ResultPopupTest, LaterResultsShowTheSkipButtonTwoSecondsOnAndItPaysTheBaseReward) {
    Start(0, true);
    Controllers::PopupVictory* popup = Victory();
    const engine::Ref<Puzzle::GameController> scene(Game());
    popup->Show(false);
    Frames(2);
    EXPECT_FALSE(Visible("skipButton")) << "there but transparent";
    EXPECT_FALSE(popup->skipButtonCanvasGroup->interactable());
    // 2.3 s still falls within the fade, and the further 0.3 s takes it past the end.
    Seconds(2.3);
    EXPECT_FALSE(popup->skipButtonCanvasGroup->interactable()) << "only when the fade ends";
    Seconds(0.3);
    EXPECT_TRUE(Visible("skipButton"));
    EXPECT_TRUE(popup->skipButtonCanvasGroup->interactable());
    EXPECT_FALSE(Visible("adIcon")) << "the placement switch is off";

    const int64_t before = Gems();
    const int64_t gem = popup->GemEarn;
    ASSERT_TRUE(Tap("skipButton"));
    EXPECT_FALSE(Visible("skipButton"));
    EXPECT_FALSE(Visible("moreGemButton"));
    // Skipping pays between 0.8 s and 1.1 s after the press, sooner than the multiplied reward.
    Seconds(0.8);
    EXPECT_EQ(Gems(), before);
    Seconds(0.3);
    EXPECT_EQ(Gems(), before + gem);
    ASSERT_TRUE(WaitForLevelSceneAfter(scene));
    EXPECT_EQ(Level(), 1);
    // Compared again once the next level stands, so a second payment during the scene change would
    // show.
    EXPECT_EQ(Gems(), before + gem) << "paid once";
}

TEST_F(ResultPopupTest, AfterTheFreeSpinTheMultipliedRewardComesWithAWatchedVideo) {
    // The kit's video facade; with the placement's switch off it grants at once.
    Puzzle::GameServices::Current().MakeAdsController = [] {
        // Set before Start so that the booted game has an ads controller, which the assertion
        // after the boot confirms.
        return std::make_shared<ZeoMobileAds::ZeoMobileAdImplement>();
    };
    Start(0, true);
    ASSERT_NE(Main()->AdsController(), nullptr);
    Controllers::PopupVictory* popup = Victory();
    const engine::Ref<Puzzle::GameController> scene(Game());
    popup->Show(false);
    Frames(30);
    const int64_t before = Gems();
    ASSERT_TRUE(Tap("moreGemButton"));
    // The product is taken at the press; the balance must rise by exactly this much, whatever
    // segment the marker stopped on.
    const int64_t paid = popup->GemEarn * popup->Multiply;
    EXPECT_TRUE(Logged("win_more_coin_click"));
    EXPECT_TRUE(Logged("win_more_coin_get"));
    // The HUD must point at the ad component of the very button that was pressed.
    EXPECT_EQ(Hud()->buttonAdsTrigger.get(), popup->moreGemButton->gameObject()->GetComponent<Components::ButtonAd>());
    Seconds(1.6);
    EXPECT_EQ(Gems(), before + paid);
    ASSERT_TRUE(WaitForLevelSceneAfter(scene));
    EXPECT_EQ(Gems(), before + paid);
}

TEST_F(ResultPopupTest, WithoutAVideoTheMarkerStaysStoppedBothButtonsStayAndSkipStillPays) {
    Start(0, true);  // the scripted kit makes no video facade
    Controllers::PopupVictory* popup = Victory();
    const engine::Ref<Puzzle::GameController> scene(Game());
    popup->Show(false);
    // Long enough for the skip button to finish fading in, as it is tapped later.
    Seconds(2.6);
    const int64_t before = Gems();
    ASSERT_TRUE(Tap("moreGemButton"));
    const float stoppedAt = popup->fortuneWheel->MarkerPosition();
    const int multiply = popup->Multiply;
    Seconds(2);
    EXPECT_EQ(Gems(), before) << "nothing without the video";
    EXPECT_FLOAT_EQ(popup->fortuneWheel->MarkerPosition(), stoppedAt);
    EXPECT_TRUE(Visible("moreGemButton"));
    EXPECT_TRUE(Visible("skipButton"));
    // A second press must not spin the wheel again, or a player without a video could keep trying
    // for a better segment.
    ASSERT_TRUE(Tap("moreGemButton"));
    EXPECT_EQ(popup->Multiply, multiply) << "the same segment again";
    ASSERT_TRUE(Tap("skipButton"));
    Seconds(1.1);
    // Skip pays the plain GemEarn, even though a multiplier was already chosen.
    EXPECT_EQ(Gems(), before + popup->GemEarn);
}

TEST_F(ResultPopupTest, ADefeatPaysTheLoseRewardAndReplaysTheLevelWithoutItsBossOffer) {
    Start(3, true);
    Controllers::PopupDefeat* popup = Defeat();
    const engine::Ref<Puzzle::GameController> scene(Game());
    popup->Show(false);
    Frames(2);
    // Retry belongs to boss defeats, and Show(false) makes this an ordinary one.
    EXPECT_FALSE(Visible("retryButton"));
    EXPECT_EQ(popup->GetAdsPosition(), "video_lose_claim");
    const int64_t gem = popup->GemEarn;
    EXPECT_GE(gem, EarnRow(4).LoseMin);
    EXPECT_LT(gem, EarnRow(4).LoseMax) << "the lose row of level 4";
    Seconds(2.6);
    const int64_t before = Gems();
    ASSERT_TRUE(Tap("skipButton"));
    ASSERT_TRUE(WaitForLevelSceneAfter(scene));
    EXPECT_EQ(Gems(), before + gem);
    EXPECT_EQ(Level(), 3) << "the same level again";
    EXPECT_EQ(TextOf("LevelTitle"), "Level 4");
    // The list holds level numbers, so index 3 is entered as 4.
    EXPECT_TRUE(Contains(Data().SaveGameData.bossPopupClosed, 4));
}

TEST_F(ResultPopupTest, AfterABossDefeatRetryPaysTheBaseRewardAndLoadsTheBossAgain) {
    Start(9, true);
    Controllers::PopupDefeat* popup = Defeat();
    const engine::Ref<Puzzle::GameController> scene(Game());
    popup->Show(true);
    Frames(2);
    EXPECT_TRUE(Visible("retryButton"));
    const int64_t gem = popup->GemEarn;
    EXPECT_GE(gem, BossEarnRow(10).LoseMin);
    EXPECT_LT(gem, BossEarnRow(10).LoseMax) << "the boss lose row of level 10";
    const int64_t before = Gems();
    // Tapped after two frames: unlike skip, retry has no fade to wait for.
    ASSERT_TRUE(Tap("retryButton"));
    EXPECT_FALSE(Visible("retryButton"));
    EXPECT_FALSE(Visible("moreGemButton"));
    // Waits for the scene by name, since the retry must lead to the boss scene and not to the
    // ordinary level.
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "LevelBoss"; }, 200));
    EXPECT_EQ(Gems(), before + gem);
    EXPECT_EQ(Level(), 9);
    Frames(5);
    EXPECT_EQ(TextOf("LevelTitle"), "LEVEL BOSS");
    EXPECT_TRUE(Data().SaveGameData.bossPopupClosed.empty()) << "a retry keeps the boss on offer";
}

TEST_F(ResultPopupTest, ABossVictoryPaysTheBossRewardAndReplaysTheLevelWithoutItsBossOffer) {
    Start(9, true);
    Controllers::PopupVictory* popup = Victory();
    const engine::Ref<Puzzle::GameController> scene(Game());
    popup->Show(true);
    // Read straight after Show with no frame run, so Show itself must have set the reward.
    const int64_t gem = popup->GemEarn;
    EXPECT_GE(gem, BossEarnRow(10).WinMin);
    EXPECT_LT(gem, BossEarnRow(10).WinMax) << "the boss win row of level 10";
    Seconds(2.6);
    const int64_t before = Gems();
    ASSERT_TRUE(Tap("skipButton"));
    ASSERT_TRUE(WaitForLevelSceneAfter(scene));
    EXPECT_EQ(ActiveScene(), "LevelBase");
    EXPECT_EQ(Gems(), before + gem);
    // An ordinary victory moves the index on by one; a boss victory leaves it at 9, and the same
    // level is then played in LevelBase.
    EXPECT_EQ(Level(), 9);
    EXPECT_TRUE(Contains(Data().SaveGameData.bossPopupClosed, 10));
}

}  // namespace
}  // namespace kestrel::test

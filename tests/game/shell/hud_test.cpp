// The HUD over the level scenes: the first-open gems, the title, the progress strip, the
// buttons the tutorial allows, what each game state shows, the gem box's count and the
// video buttons' loading state.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/common/my_func.h"
#include "game/data/config/game_config.h"
#include "game/services/ads/button_ad.h"
#include "game/shell/level_progress.h"
#include "game/shell/level_status.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

// Boots a whole game and then reads the HUD back as a player would see it: what is visible, what
// the texts say and how far an animation has run. Records go in before the boot, because StartAt
// sets just the level index and then runs to arranging, and whatever else a case depends on must
// already be written. After that a test acts through taps, wallet changes or direct calls on the
// HUD, and steps frames or seconds before it reads anything animated. Level numbers in the code
// are zero-based indices, one below the number in the title.
class HudTest : public LevelFlowFixture {
protected:
    void StartAt(int level) {
        Data().UserData.SetCurrentLevel(level);
        ASSERT_TRUE(BootToArranging());
    }
    // Takes a snapshot in strip order, so entry 3 is the fourth level of the section. Call it
    // again after a level change, since an earlier result does not follow the strip.
    static std::vector<bool> Markers() {
        std::vector<bool> cleared;
        for (auto& marker : Hud()->levelProgress->_levelStatusList) cleared.push_back(marker->isCleared());
        return cleared;
    }
};

TEST_F(HudTest, TheFirstStartSetsTheBalanceToTheGiftAndLaterStartsGiveNothing) {
    Data().UserData.SetGem(42);  // changed before the HUD came: the gift sets, it does not add
    ASSERT_TRUE(BootToArranging());
    EXPECT_EQ(Gems(), Consts::GameConfig::Instance().gemGiftFirstOpen);
    // Pins the configured gift as well, because the sums in other tests build on a starting
    // balance of 5.
    EXPECT_EQ(Gems(), 5);
    EXPECT_TRUE(Data().UserData.ReceiveFirstOpenGem());
    EXPECT_FALSE(Data().UserData.IsFirstTimePlaying());

    // 5 + 95 = 100. After the relaunch a gift that set the balance again would show 5, and one
    // that added would show 105.
    Main()->AddGem(95);
    eng().SendApplicationQuit();
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(TextOf("gemValue"), "100");
}

TEST_F(HudTest, TheStripShowsTheSectionsMapIconsAndItsClearedLevels) {
    StartAt(23);  // section 2 of 10 levels, three of them cleared
    // The icon number is the section index plus one: 23 / 10 gives section 2, so Map3 is on the
    // left and the following section's Map4 on the right.
    EXPECT_EQ(Hud()->levelProgress->leftTheme->sprite(), "Map/Map3_icon.png");
    EXPECT_EQ(Hud()->levelProgress->rightTheme->sprite(), "Map/Map4_icon.png");
    const std::vector<bool> expected{true, true, true, false, false, false, false, false, false, false};
    EXPECT_EQ(Markers(), expected);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 24");

    // The win moves the index from 23 to 24, and 24 % 10 = 4 cleared levels, so marker 3 turns on
    // while marker 4 stays off.
    Levels()->WinLevel();
    ASSERT_TRUE(WaitForArranging());
    Seconds(0.6);
    EXPECT_EQ(Markers()[3], true) << "refreshed on the next entry";
    EXPECT_EQ(Markers()[4], false);

    // The count is the remainder within the section: 19 gives 9, and 20 starts a new section at 0.
    // A section length of 0 must give 0 and not divide.
    EXPECT_EQ(Components::LevelProgress::ClearedCount(0, 10), 0);
    EXPECT_EQ(Components::LevelProgress::ClearedCount(19, 10), 9);
    EXPECT_EQ(Components::LevelProgress::ClearedCount(20, 10), 0);
    EXPECT_EQ(Components::LevelProgress::ClearedCount(7, 0), 0);
}

// One row: the completed tutorial steps in any order, and whether both buttons should show. Rows
// that leave out the level run at index 2.
struct TutorialCase {
    std::vector<int> done;
    bool buttons;
    int level = 2;  // a level index: the tutorials of the levels before it are over
};

TEST_F(HudTest, TheSettingsAndCollectionButtonsPopInOnlyOnceTheTutorialStepsZeroOneAndThreeAreOver) {
    // At level 2 the row {1, 3} passes without step 0, which belongs to an earlier level. At level
    // 3 the row {0, 1} still lacks step 3, and at level 4 an empty list is enough.
    const TutorialCase cases[] = {{{}, false},       {{0, 1}, false},      {{1, 3}, true},
                                  {{3, 1, 0}, true}, {{0, 1, 2, 3}, true}, {{}, false, 1},
                                  {{3}, false, 0},   {{0, 1}, false, 3},   {{}, true, 4}};
    for (const auto& c : cases) {
        // Each row needs its own run, with the records written after Launch and before StartAt
        // boots the game.
        Launch();
        Data().SaveGameData.tutorialComplete = c.done;
        StartAt(c.level);
        EXPECT_EQ(Visible("BtnSetting"), c.buttons) << ::testing::PrintToString(c.done) << " at " << c.level;
        EXPECT_EQ(Visible("BtnCollection"), c.buttons) << ::testing::PrintToString(c.done) << " at " << c.level;
        if (!c.buttons) continue;
        // On a level entry they leave and pop back in after half a second, from 0.8 to 1.
        Levels()->RestartLevel();
        Frames(2);
        EXPECT_FALSE(Visible("BtnSetting"));
        // Together with the two frames above this lands just past the half-second delay, while the
        // scale is still growing. A longer wait here would miss the part below 1.
        Seconds(0.5);
        EXPECT_TRUE(Visible("BtnSetting"));
        EXPECT_LT(Hud()->BtnSetting->transform().localScale().x, 1);
        Seconds(0.4);
        EXPECT_FLOAT_EQ(Hud()->BtnSetting->transform().localScale().x, 1);
    }
}

TEST_F(HudTest, TheSettingsButtonOpensTheSettingsPopup) {
    Data().SaveGameData.tutorialComplete = {0, 1, 3};
    StartAt(2);
    ASSERT_TRUE(Tap("BtnSetting"));
    EXPECT_TRUE(Visible("PopupSetting"));
    EXPECT_NE(std::find(kit.events.begin(), kit.events.end(), "main_setting"), kit.events.end());
}

// The member pointer is the HUD call that enters the state, and the flags are what must show
// afterwards. The setting flag covers the collection button too.
struct StateCase {
    const char* name;
    void (Controllers::UIGameController::*enter)();
    bool setting, progress, gem, title;
};

TEST_F(HudTest, EachGameStateShowsItsPartOfTheHud) {
    // With these steps done the tutorial no longer hides the buttons, so a hidden button in the
    // table comes from the game state alone.
    Data().SaveGameData.tutorialComplete = {0, 1, 3};
    StartAt(2);
    using H = Controllers::UIGameController;
    const StateCase cases[] = {
        {"fight", &H::SetUIOnFight, false, false, true, true},
        {"victory", &H::SetUIOnWin, false, false, true, true},
        {"delete mode", &H::SetUIOnDelete, false, false, false, false},
        {"past the last level", &H::SetUIComingSoon, false, false, true, true},
        {"arranging", &H::SetUIOnPlayingImmediately, true, true, true, true},
    };
    EXPECT_TRUE(Visible("levelProgress")) << "the strip starts visible";
    for (const auto& c : cases) {
        // Without this reset, parts hidden by the previous row could make the next one pass by
        // accident. The checks follow with no frame stepped, so each state has to apply at once.
        Hud()->SetUIOnPlayingImmediately();  // each state entered from arranging
        (Hud()->*c.enter)();
        EXPECT_EQ(Visible("BtnSetting"), c.setting) << c.name;
        EXPECT_EQ(Visible("BtnCollection"), c.setting) << c.name;
        EXPECT_EQ(Visible("levelProgress"), c.progress) << c.name;
        EXPECT_EQ(Visible("gemValue"), c.gem) << c.name;
        EXPECT_EQ(Visible("LevelTitle"), c.title) << c.name;
    }
    // A level entry refreshes the markers but leaves the strip as the last state left it.
    Hud()->SetUIOnFight();
    Hud()->SetUIOnPlaying();
    Seconds(1);
    EXPECT_FALSE(Visible("levelProgress"));
    EXPECT_TRUE(Visible("gemValue"));
}

TEST_F(HudTest, TheTitleNamesTheLevelNumberAndTheBoss) {
    StartAt(0);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 1");
    // Takes the level index, so 41 reads as level 42.
    Hud()->SetLevelTitle(41);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 42");
    Hud()->SetLevelBoss();
    EXPECT_EQ(TextOf("LevelTitle"), "LEVEL BOSS");
}

TEST_F(HudTest, TheGemBoxCountsToTheBalanceInHalfASecondAfterEveryWalletChange) {
    StartAt(1);
    // 5 + 2000 = 2005, shown as 2.0K at the end. A quarter second in, the text must be neither the
    // old balance nor the final one.
    Main()->AddGem(2000);
    Seconds(0.25);
    const std::string midway = TextOf("gemValue");
    EXPECT_NE(midway, "5");
    EXPECT_NE(midway, "2.0K");
    // The count must turn to the new target, 2005 - 500 = 1505, and not finish the old one. The
    // 0.6 s below is measured from this change.
    Main()->SpendGem(500);  // during the count
    Seconds(0.6);
    EXPECT_EQ(TextOf("gemValue"), Puzzle::MyFunc::FormatMoney(1505));
}

TEST_F(HudTest, TheVideoLoadingStateGoesToTheLastPressedVideoButtonOnly) {
    StartAt(1);
    Hud()->StartLoadingWatchRewardAd();  // none pressed yet: nothing happens
    Hud()->StopLoadingWatchRewardAd();

    auto* rt = engine::ui::RectTransform::Create("VideoButton");
    auto* button = rt->gameObject()->AddComponent<engine::ui::Button>();
    auto* ad = rt->gameObject()->AddComponent<Components::ButtonAd>();
    ad->button = button;
    Frames(1);
    // Stands in for the press: the HUD's start and stop calls act on the button this field points
    // to.
    Hud()->buttonAdsTrigger = ad;
    Hud()->StartLoadingWatchRewardAd();
    EXPECT_TRUE(ad->isLoading());
    EXPECT_FALSE(button->interactable());
    Hud()->StopLoadingWatchRewardAd();
    // The button may take a moment to recover after the stop, so the state is read after a short
    // wait.
    Seconds(0.3);
    EXPECT_FALSE(ad->isLoading());
    EXPECT_TRUE(button->interactable());
}

}  // namespace
}  // namespace kestrel::test

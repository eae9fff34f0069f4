// The game as a player meets it, from "Boot" on: the first start, battles won and lost,
// purchases and merges, the result popups, quitting in the middle of a level, and the end
// of the levels.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/game_object.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/text_mesh.h"
#include "engine/store/pref_store.h"
#include "game/battlefield/field_script_drag.h"
#include "game/common/my_func.h"
#include "game/data/records/record_json.h"
#include "game/data/tables/gem_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/popup_free_unit.h"
#include "game/rewards/popup_unlock_unit.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using Puzzle::MyFunc;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

UnitEntity M(int level) { return {level, Race::Melee}; }
UnitEntity R(int level) { return {level, Race::Ranger}; }

class LevelFlowTest : public LevelFlowFixture {
protected:
    // The records as the preference store holds them now.
    static Puzzle::Data::UserData StoredUser() {
        return Puzzle::Data::RecordJson::ReadUserData(engine::PlayerPrefs::GetString("UserData")).value();
    }
    static Puzzle::Data::SaveGameData StoredGame() {
        return Puzzle::Data::RecordJson::ReadSaveGameData(engine::PlayerPrefs::GetString("SaveGameData")).value();
    }
    static std::map<int, UnitEntity>& Grid() { return Data().SaveGameData.Units; }

    // Floating numbers standing now.
    static int FloatingNumbers() {
        int count = 0;
        for (engine::Transform* child : engine::PoolManager::Instance().root()->children())
            if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<Puzzle::FloatGem>()) ++count;
        return count;
    }
    // Presses Fight and steps to the result, watching the HUD and the hit numbers.
    void FightWatchingTheHud() {
        // A player closes the unlock card and the free-unit offer before fighting.
        for (Controllers::PopupBase* popup : {static_cast<Controllers::PopupBase*>(Popups()->PopupUnlockUnit.get()),
                                              static_cast<Controllers::PopupBase*>(Popups()->PopupFreeUnit.get())})
            if (popup && popup->gameObject()->activeSelf()) popup->Hide();
        Frames(2);
        ASSERT_TRUE(Tap("fightButton"));
        Frames(2);
        EXPECT_FALSE(Visible("BtnSetting"));
        EXPECT_FALSE(Visible("levelProgress")) << "the strip goes for the battle";
        EXPECT_TRUE(Visible("gemValue"));
        EXPECT_TRUE(Visible("LevelTitle"));
        int mostNumbers = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                mostNumbers = std::max(mostNumbers, FloatingNumbers());
                return Game()->isSettled();
            },
            60 * 120));
        EXPECT_GT(mostNumbers, 0) << "every hit raises a number";
    }
};

TEST_F(LevelFlowTest, AFreshPlayerWinsTheFirstLevelsBuyingAndMergingOnTheWay) {
    ASSERT_TRUE(BootToArranging());

    // First start: two starter units, five gems, all of it stored.
    const std::map<int, UnitEntity> starters{{2, M(0)}, {4, R(0)}};
    EXPECT_EQ(Grid(), starters);
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(StoredUser().Gem(), 5);
    EXPECT_TRUE(StoredUser().ReceiveFirstOpenGem());
    EXPECT_FALSE(StoredUser().IsFirstOpen());
    EXPECT_EQ(StoredGame().Units, starters);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 1");
    EXPECT_EQ(TextOf("gemValue"), "5");
    EXPECT_TRUE(Visible("levelProgress"));
    EXPECT_FALSE(Visible("buyBeastGemButton")) << "100 gems are out of reach on the first level";

    // Level 1: fight, the first victory popup with its wheel, the free multiplication.
    engine::Ref<Puzzle::GameController> scene(Game());
    FightWatchingTheHud();
    ASSERT_TRUE(WaitForPopup(Victory()));
    Frames(20);
    EXPECT_TRUE(Visible("fortuneWheel"));
    EXPECT_FALSE(Visible("skipButton"));
    const int64_t firstReward = Victory()->GemEarn;
    ASSERT_TRUE(Tap("moreGemButton"));
    const int64_t firstPaid = firstReward * Victory()->Multiply;
    EXPECT_GE(Victory()->Multiply, 2);
    ASSERT_TRUE(WaitForLevelSceneAfter(scene));

    // Level 2: the next formation against the saved grid, the balance counted up on the HUD.
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(StoredUser().CurrentLevel(), 1);
    EXPECT_EQ(Data().SaveGameData.NumLevelCompleted, 1);
    EXPECT_EQ(Gems(), 5 + firstPaid);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 2");
    Seconds(1);
    EXPECT_EQ(TextOf("gemValue"), MyFunc::FormatMoney(Gems()));
    EXPECT_EQ(Grid(), starters);

    // A purchase: a level-0 Melee on the first free cell for its price.
    const int64_t price = *Puzzle::Data::GemManager::Instance().GetPriceOfUnit(Race::Melee);
    const int64_t beforeBuy = Gems();
    ASSERT_TRUE(Tap("buyBeastGemButton"));
    EXPECT_EQ(Gems(), beforeBuy - price);
    const std::map<int, UnitEntity> bought{{0, M(0)}, {2, M(0)}, {4, R(0)}};
    EXPECT_EQ(Grid(), bought);
    Seconds(1);
    EXPECT_EQ(TextOf("gemValue"), MyFunc::FormatMoney(Gems()));

    // A merge into a level never owned: the HUD steps aside for the presentation.
    ASSERT_EQ(Puzzle::ScriptDrag(0, 2), "");
    const std::map<int, UnitEntity> merged{{2, M(1)}, {4, R(0)}};
    EXPECT_EQ(Grid(), merged);
    EXPECT_TRUE(Game()->isShowingNewUnit());
    Frames(2);
    EXPECT_FALSE(Visible("LevelTitle"));
    EXPECT_FALSE(Visible("gemValue"));
    ASSERT_TRUE(RunUntil([] { return !Game()->isShowingNewUnit(); }, 60 * 10));
    Frames(2);
    EXPECT_TRUE(Visible("LevelTitle"));
    EXPECT_TRUE(Visible("gemValue"));
    EXPECT_TRUE(Visible("levelProgress")) << "back in arranging after the presentation";
    // The level's tutorial still wants the bought unit, merged now, in the front row.
    EXPECT_FALSE(Visible("fightButton"));
    ASSERT_TRUE(Tap("PopupUnlockUnit/MainObj/BtnClose"));
    ASSERT_EQ(Puzzle::ScriptDrag(2, 12), "");
    const std::map<int, UnitEntity> placed{{12, M(1)}, {4, R(0)}};
    EXPECT_EQ(Grid(), placed);
    EXPECT_TRUE(Visible("fightButton"));

    // Level 2 won: the second popup offers the skip after 2 s, which pays the base reward.
    scene = Game();
    FightWatchingTheHud();
    ASSERT_TRUE(WaitForPopup(Victory()));
    EXPECT_FALSE(Visible("skipButton"));
    Seconds(2.6);
    const int64_t beforeSkip = Gems();
    const int64_t secondReward = Victory()->GemEarn;
    ASSERT_TRUE(Tap("skipButton"));
    ASSERT_TRUE(WaitForLevelSceneAfter(scene));
    EXPECT_EQ(Gems(), beforeSkip + secondReward);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 3");
    EXPECT_EQ(Grid(), placed) << "the units stay for the next level";
}

TEST_F(LevelFlowTest, ALostBattlePaysTheLoseRewardAndReplaysTheLevel) {
    Data().UserData.SetCurrentLevel(40);  // two starter units against level 41
    Data().SaveGameData.receiveFreeSpin = true;
    ASSERT_TRUE(BootToArranging());
    const engine::Ref<Puzzle::GameController> scene(Game());
    FightWatchingTheHud();
    EXPECT_EQ(Data().SaveGameData.defeatTimes, 1);
    EXPECT_TRUE(Data().SaveGameData.justDefeated);
    ASSERT_TRUE(WaitForPopup(Defeat()));
    EXPECT_FALSE(Victory()->IsShowing());
    const int64_t reward = Defeat()->GemEarn;
    EXPECT_GT(reward, 0);
    Seconds(2.6);
    const int64_t before = Gems();
    ASSERT_TRUE(Tap("skipButton"));
    ASSERT_TRUE(WaitForLevelSceneAfter(scene));
    EXPECT_EQ(Level(), 40);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 41");
    EXPECT_EQ(Gems(), before + reward);
    EXPECT_EQ(Data().SaveGameData.NumLevelCompleted, 0);
    EXPECT_FALSE(Defeat()->IsShowing());
}

TEST_F(LevelFlowTest, QuittingInTheMiddleOfALevelContinuesThereWithTheSameGridAndWallet) {
    Data().UserData.SetCurrentLevel(3);
    Data().UserData.SetIsFirstOpen(false);
    Data().UserData.SetReceiveFirstOpenGem(true);
    Data().UserData.SetGem(1000);
    Grid() = {{7, M(2)}, {11, R(1)}};
    ASSERT_TRUE(BootToArranging());
    ASSERT_TRUE(Tap("buyHumanGemButton"));
    ASSERT_EQ(Puzzle::ScriptDrag(7, 9), "");
    const std::map<int, UnitEntity> grid = Grid();
    const std::map<int, UnitEntity> expected{{0, R(0)}, {9, M(2)}, {11, R(1)}};
    ASSERT_EQ(grid, expected);
    const int64_t wallet = Gems();
    EXPECT_LT(wallet, 1000);
    eng().SendApplicationQuit();

    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 4");
    EXPECT_EQ(Grid(), grid);
    EXPECT_EQ(Gems(), wallet);
    EXPECT_EQ(TextOf("gemValue"), MyFunc::FormatMoney(wallet));
    EXPECT_EQ(Game()->GetUnit(9)->level, 2) << "the units stand where they were left";
    EXPECT_EQ(Game()->GetUnit(0)->race, Race::Ranger);
}

// Big units in the middle row and small ones in the row on one side, which is behind the
// big ones as the camera sees it or in front of them: a drag takes every small unit by
// what shows of it.
class SmallBehindBigTest : public LevelFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SmallBehindBigTest, ADragTakesASmallUnitByWhatShowsOfIt) {
    const int small = GetParam();
    const int empty = small == 0 ? 10 : 0;
    Data().UserData.SetCurrentLevel(3);
    Data().UserData.SetIsFirstOpen(false);
    Data().UserData.SetReceiveFirstOpenGem(true);
    for (int i = 0; i < 5; ++i) {
        Grid()[5 + i] = M(6);
        Grid()[small + i] = R(0);
    }
    ASSERT_TRUE(BootToArranging());
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Puzzle::ScriptDrag(small + i, empty + i), "") << small + i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Grid()[empty + i], R(0)) << empty + i;
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallBehindBigTest, ::testing::Values(0, 10));

TEST_F(LevelFlowTest, WinningTheLastLevelLeadsToComingSoonForGood) {
    Data().UserData.SetCurrentLevel(99);
    Data().SaveGameData.receiveFreeSpin = true;
    ASSERT_TRUE(BootToArranging());
    ASSERT_EQ(Levels()->GetNumLevel(), 100);
    Victory()->Show(false);
    Seconds(2.6);
    ASSERT_TRUE(Tap("skipButton"));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "LevelComingSoon"; }, 200));
    Frames(5);
    EXPECT_TRUE(Levels()->isFinished);
    EXPECT_EQ(Levels()->CurrentLevel(), 100);
    EXPECT_EQ(StoredUser().CurrentLevel(), 100);
    EXPECT_TRUE(Visible("ComingSoon"));
    EXPECT_EQ(TextOf("ComingSoon/Title"), "COMING SOON");
    EXPECT_FALSE(Visible("BtnSetting"));
    EXPECT_FALSE(Visible("levelProgress"));
    EXPECT_TRUE(Visible("gemValue"));
    EXPECT_TRUE(Visible("LevelTitle"));

    // A replay from there stays in the finished state.
    Levels()->RestartLevel();
    Frames(3);
    EXPECT_EQ(ActiveScene(), "LevelComingSoon");

    // So does the next run.
    eng().SendApplicationQuit();
    Launch();
    Boot();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "LevelComingSoon"; }, 3000));
    EXPECT_TRUE(Levels()->isFinished);
}

}  // namespace
}  // namespace kestrel::test

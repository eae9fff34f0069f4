// The unit popups in the running game: the level scene manager's free-unit rhythm, the
// HUD's collection button and the boss fight started from its popup.
#include "game/rewards/popup_boss.h"
#include "game/rewards/popup_collection.h"
#include "game/rewards/popup_free_unit.h"
#include "game/scenes/game_scene.h"
#include "game/shell/level_scene_manager.h"
#include "tests/game/rewards/popups_fixture.h"

namespace kestrel::test {
namespace {

class GamePopupsTest : public PopupsTest {
protected:
    // "Game" under the main controller: the HUD and the level scene manager, which loads
    // the level scene of CurrentLevel once the catalogue and the maps are in.
    void StartGame() {
        StartMainController();
        engine::SceneManager::Register(Scenes::GAME_SCENE, Scenes::BuildGameScene);
        engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
        ASSERT_TRUE(WaitForLevel());
    }
    bool WaitForLevel() {
        Frames(1);
        return RunUntil([this] { return Game() && Game()->isReady(); }, 1500);
    }
    Controllers::LevelSceneManager& Levels() { return *main->LevelSceneManager; }
    bool FreeUnitShown() { return Popups().PopupFreeUnit->IsShowing(); }
};

struct RhythmCase {
    const char* name;
    int levelIndex;
    int lastFreeUnitLevel;
    int defeatTimes;
    bool shown;
};

class FreeUnitRhythmTest : public GamePopupsTest, public ::testing::WithParamInterface<RhythmCase> {};

TEST_P(FreeUnitRhythmTest, TheFreeUnitIsOfferedAQuarterSecondAfterAQualifyingLevelLoads) {
    const RhythmCase& c = GetParam();
    SetLevel(c.levelIndex);
    SavedGrid() = {{0, Melee(0)}};
    Records().SaveGameData.lastFreeUnitLevel = c.lastFreeUnitLevel;
    Records().SaveGameData.defeatTimes = c.defeatTimes;
    StartGame();
    Seconds(0.5f);
    EXPECT_EQ(FreeUnitShown(), c.shown);
}

// With the defaults: every 5th level number from level index 5 on, and after the 5th,
// 10th ... defeat in a row.
INSTANTIATE_TEST_SUITE_P(
    Defaults, FreeUnitRhythmTest,
    ::testing::Values(RhythmCase{"LevelIndexFive", 5, 0, 0, true}, RhythmCase{"LevelIndexTen", 10, 0, 0, true},
                      RhythmCase{"LevelIndexSix", 6, 0, 0, false}, RhythmCase{"AlreadyClaimedHere", 5, 5, 0, false},
                      RhythmCase{"FifthDefeat", 7, 0, 5, true}, RhythmCase{"FourthDefeat", 7, 0, 4, false},
                      RhythmCase{"TooEarlyForTheDefeatRule", 3, 0, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePopupsTest, AClaimedFreeUnitIsNotOfferedAgainWhenTheLevelIsReplayed) {
    SetLevel(5);
    SavedGrid() = {{0, Melee(0)}};
    StartGame();
    Seconds(0.5f);
    ASSERT_TRUE(FreeUnitShown());
    Popups().PopupFreeUnit->SelectMelee();
    Popups().PopupFreeUnit->Claim();
    EXPECT_EQ(Records().SaveGameData.lastFreeUnitLevel, 5);
    Levels().RestartLevel();
    ASSERT_TRUE(WaitForLevel());
    Seconds(0.5f);
    EXPECT_FALSE(FreeUnitShown());
    EXPECT_NE(OnCell(1), nullptr) << "the claimed unit is in the saved grid";
}

TEST_F(GamePopupsTest, TheHudCollectionButtonOpensTheCollection) {
    Records().SaveGameData.tutorialComplete = {0, 1, 3};
    SetLevel(1);
    StartGame();
    Seconds(5.5f);  // the loading cover has gone
    Tap("BtnCollection");
    ASSERT_TRUE(Popups().PopupCollection->IsShowing());
    EXPECT_EQ(Popups().PopupCollection->BeastTabContent->transform().childCount(), 11);
}

TEST_F(GamePopupsTest, StartingTheBossFightLoadsTheBossSceneAndStoresNothing) {
    Config().enableBoss = true;
    SetLevel(9);
    StartGame();
    Seconds(0.5f);
    ASSERT_TRUE(Popups().PopupBoss->IsShowing());
    Seconds(0.5f);
    Tap("btnPlay");
    EXPECT_FALSE(Popups().PopupBoss->IsShowing());
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), Scenes::LEVEL_BOSS_SCENE);
    EXPECT_TRUE(Records().SaveGameData.bossPopupClosed.empty());
}

}  // namespace
}  // namespace kestrel::test

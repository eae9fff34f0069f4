// The debug popup's actions on a run without a level scene: gems, units into the saved
// grid, the battle speed value, jumping to a level through the level scene manager, and
// clearing the saved data for a new run.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/store/pref_store.h"
#include "game/battle/game_controller.h"
#include "game/common/game_info.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/ui_game_controller.h"
#include "debug_shell_fixture.h"

using Controllers::PopupDebug;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

namespace {

// The constructor leaves the popup open on a started main controller, so a test can tap its
// buttons straight away.
class DebugActionsTest : public kestrel::test::DebugShellTest {
protected:
    DebugActionsTest() {
        StartMain();
        Popup()->Show();
        Frames(1);
    }

    // Steps until the level scene's battle controller has built its teams.
    Puzzle::GameController* WaitForLevel() {
        Puzzle::GameController* game = nullptr;
        RunUntil(
            [&] {
                // Looked up again at each step because the controller appears only once the level
                // scene has loaded, and finding it is not enough: its teams must be built too.
                game = engine::FindObjectOfType<Puzzle::GameController>();
                return game && game->isReady();
            },
            1500);
        return game;
    }
};

TEST_F(DebugActionsTest, GemButtonsGoThroughTheWallet) {
    // A known balance to trace: 500 + 1000 = 1500, then + 1000000 = 1001500, then - 1000 =
    // 1000500, which the label shortens to 1.0M.
    Data().UserData.SetGem(500);
    ASSERT_TRUE(Tap("addGemButton"));
    EXPECT_EQ(Data().UserData.Gem(), 1500);
    ASSERT_TRUE(Tap("addManyGemButton"));
    EXPECT_EQ(Data().UserData.Gem(), 1001500);
    ASSERT_TRUE(Tap("takeGemButton"));
    EXPECT_EQ(Data().UserData.Gem(), 1000500);
    EXPECT_EQ(TextOf("gemText"), "Gems 1.0M");

    // One gem short of the 1000 that the button took above. The balance must stay whole instead of
    // going down to zero or below.
    Data().UserData.SetGem(999);
    EXPECT_FALSE(Popup()->TakeGems(PopupDebug::SMALL_GEMS)) << "a short balance is not taken";
    EXPECT_EQ(Data().UserData.Gem(), 999);
    EXPECT_EQ(TextOf("statusText"), "Not enough gems");
    // Reads the stored record as well, as the balance in memory alone wouldn't show that it was
    // saved.
    EXPECT_NE(engine::PlayerPrefs::GetString("UserData").find("\"Gem\":999"), std::string::npos);
}

TEST_F(DebugActionsTest, AUnitGoesToTheFirstEmptyCellOfTheSavedGridAndIsStored) {
    // Cells 0, 1 and 3 are taken, so the gap at 2 has to be found; placing after the last unit
    // would give 4.
    Data().SaveGameData.Units = {{0, {2, Race::Melee}}, {1, {0, Race::Ranger}}, {3, {1, Race::Melee}}};
    EXPECT_EQ(Popup()->AddUnit(6, Race::Ranger), 2);
    EXPECT_EQ(Data().SaveGameData.Units.at(2), (UnitEntity{6, Race::Ranger}));
    EXPECT_NE(engine::PlayerPrefs::GetString("SaveGameData").find("\"2\""), std::string::npos)
        << "the game record is written at once: " << engine::PlayerPrefs::GetString("SaveGameData");

    // Through the panel: level 1 -> 3 with the + button, then the race switch.
    ASSERT_TRUE(Tap("unitLevelUpButton"));
    ASSERT_TRUE(Tap("unitLevelUpButton"));
    ASSERT_TRUE(Tap("unitRaceButton"));
    // The panel counts levels from 1 and the records from 0: "Ranger 3" is stored below as level
    // 2. Cell 2 was filled above, so 4 is now the first empty one.
    EXPECT_EQ(TextOf("unitText"), "Ranger 3");
    ASSERT_TRUE(Tap("addUnitButton"));
    EXPECT_EQ(Data().SaveGameData.Units.at(4), (UnitEntity{2, Race::Ranger}));
}

TEST_F(DebugActionsTest, NoUnitIsAddedToAFullGridOrOfALevelOrRaceThatDoesNotExist) {
    // Fills cells 0 to 14, the whole grid.
    for (int i = 0; i < 15; ++i) Data().SaveGameData.Units[i] = {0, Race::Melee};
    EXPECT_EQ(Popup()->AddUnit(0, Race::Melee), -1);
    EXPECT_EQ(TextOf("statusText"), "No more space left");

    Data().SaveGameData.Units.clear();
    // Valid levels run from 0 to 10, so 11 and -1 lie just outside at either end. The boss race is
    // refused even with a valid level.
    EXPECT_EQ(Popup()->AddUnit(11, Race::Melee), -1);
    EXPECT_EQ(Popup()->AddUnit(-1, Race::Ranger), -1);
    EXPECT_EQ(Popup()->AddUnit(0, Race::Boss), -1);
    EXPECT_TRUE(Data().SaveGameData.Units.empty());
    // The highest valid level succeeds on the same empty grid, which shows that the refusals above
    // came from their arguments.
    EXPECT_EQ(Popup()->AddUnit(10, Race::Melee), 0) << "level 10 is the highest";
}

TEST_F(DebugActionsTest, SpeedButtonsSetTheBattleSpeedAndMarkTheChosenOne) {
    EXPECT_EQ(GameInfo::speed(), 1);
    ASSERT_TRUE(Tap("speedButton3"));
    EXPECT_EQ(GameInfo::speed(), 3);
    ASSERT_TRUE(Tap("speedButton5"));
    EXPECT_EQ(GameInfo::speed(), 5);
    // 2 is not among the speeds on offer, so the call fails and the earlier choice stays.
    EXPECT_FALSE(Popup()->SetSpeed(2));
    EXPECT_EQ(GameInfo::speed(), 5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "no battle runs: the speed waits for Fight";
    auto color = [](const char* name) {
        return engine::GameObject::Find(name)->GetComponent<engine::ui::Image>()->color();
    };
    // Button 3 was chosen earlier and must have lost its mark: it again has the colour of button
    // 1, and only button 5 stands out from it.
    EXPECT_NE(color("speedButton5"), color("speedButton1"));
    EXPECT_EQ(color("speedButton3"), color("speedButton1"));
}

TEST_F(DebugActionsTest, JumpingRestartsTheLevelSceneManagerAtTheChosenLevel) {
    kit.fetchDone = true;
    engine::SceneManager::LoadScene("Game");
    Puzzle::GameController* game = WaitForLevel();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(main->LevelSceneManager.get(), nullptr);
    EXPECT_EQ(game->currentLevel, 1);

    // The new controller may take the old one's memory: it is told apart by its id.
    const auto gameId = game->instanceId();
    // Opened again because loading the level closed the popup that the fixture had shown.
    Popup()->Show();
    Frames(1);
    // Six steps from the displayed level 1 to 7. The saved value counts from 0, hence 6 for "Level
    // 7" below.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Tap("levelUpButton"));
    EXPECT_EQ(TextOf("levelText"), "Level 7");
    ASSERT_TRUE(Tap("jumpButton"));
    EXPECT_EQ(Data().UserData.CurrentLevel(), 6);

    // For a while the old controller can still be found and is ready, so the wait also demands a
    // different id.
    ASSERT_TRUE(RunUntil(
        [&] {
            auto* now = engine::FindObjectOfType<Puzzle::GameController>();
            return now && now->instanceId() != gameId && now->isReady();
        },
        1500));
    EXPECT_EQ(engine::FindObjectOfType<Puzzle::GameController>()->currentLevel, 7);
    ASSERT_NE(main->LevelSceneManager.get(), nullptr);
    EXPECT_EQ(main->LevelSceneManager->CurrentLevel(), 6);
    // The jump has to replace the manager; a second one left behind would also drive levels.
    EXPECT_EQ(engine::FindObjectsOfType<Controllers::LevelSceneManager>(true).size(), 1u);
    EXPECT_EQ(TextOf("LevelTitle"), "Level 7");
    EXPECT_FALSE(Visible("PopupDebug")) << "the level load closes the popups";
}

TEST_F(DebugActionsTest, ClearingTheDataWipesTheStoreAndStartsOneNewRunFromBoot) {
    kit.fetchDone = true;
    engine::SceneManager::LoadScene("Game");
    ASSERT_NE(WaitForLevel(), nullptr);
    // Each record gets a value that differs from a first start, so whatever survives the clearing
    // shows up in the checks at the end.
    Data().UserData.SetGem(777);
    Data().UserData.SetCurrentLevel(12);
    Data().SettingData.SetHasRate(true);
    Data().SaveGameData.Units = {{7, {5, Race::Melee}}};
    // A key that belongs to none of the game's records: its removal shows that the whole store is
    // wiped, not just the known entries.
    engine::PlayerPrefs::SetString("SomeOtherKey", "x");

    Popup()->Show();
    Frames(1);
    ASSERT_TRUE(Tap("clearDataButton"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("SomeOtherKey")) << "the first press only arms the button";
    ASSERT_TRUE(Tap("clearDataButton"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SomeOtherKey"));

    ASSERT_TRUE(RunUntil(
        [] {
            return engine::FindObjectOfType<Puzzle::GameController>() != nullptr &&
                   engine::FindObjectOfType<Puzzle::GameController>()->isReady();
        },
        3000));
    // The restart runs through boot again and must not leave a second set of controllers beside
    // the first.
    EXPECT_EQ(engine::FindObjectsOfType<Controllers::MainController>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Controllers::LevelSceneManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Controllers::UIGameController>(true).size(), 1u);
    EXPECT_EQ(Data().UserData.CurrentLevel(), 0);
    EXPECT_FALSE(Data().SettingData.HasRate());
    EXPECT_EQ(Data().UserData.Gem(), 5) << "a first start again: the first-open gift";
    // The units of a first start, both of level 0: a melee unit on cell 2 and a ranger on cell 4.
    // The unit placed on cell 7 must be gone.
    const std::map<int, UnitEntity> firstOpen{{2, {0, Race::Melee}}, {4, {0, Race::Ranger}}};
    EXPECT_EQ(Data().SaveGameData.Units, firstOpen);
    EXPECT_EQ(engine::FindObjectOfType<Puzzle::GameController>()->currentLevel, 1);
    EXPECT_NE(engine::PlayerPrefs::GetString("UserData").find("\"Gem\":5"), std::string::npos)
        << "the new run stores its own records";
}

}  // namespace

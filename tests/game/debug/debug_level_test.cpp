// The debug popup on a level scene: units onto the battle controller's grid, the battle
// speed at Fight, camera views, and jumping without a level scene manager.
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/common/game_info.h"
#include "game/debug/popup_debug.h"
#include "game/scenes/prompt_popups.h"
#include "game/shell/popup_controller.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

using Controllers::PopupDebug;

// Runs the popup against an actual battle scene with a main controller but no level scene manager,
// which selects the other way of jumping to a level.
class DebugLevelTest : public LevelSceneTest {
protected:
    DebugLevelTest() {
        // The popups have to be registered before the main controller is started, because Popup()
        // reads the debug popup from that controller.
        Scenes::RegisterPromptAndDebugPopups();
        main = StartMainController();
    }
    PopupDebug* Popup() { return main->Popup->PopupDebug.get(); }

    Controllers::MainController* main = nullptr;
};

TEST_F(DebugLevelTest, AUnitStandsOnTheFirstEmptyCellOfTheBattleGridAndIsSaved) {
    SetLevel(0);
    SavedGrid() = {{0, Melee(0)}, {1, Ranger(1)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);

    // Cells 0 and 1 are taken by the saved units, so the new one goes to 2. It has to appear in
    // the scene and in the saved grid alike.
    EXPECT_EQ(Popup()->AddUnit(4, Race::Melee), 2);
    Unit* unit = OnCell(2);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->level, 4);
    EXPECT_EQ(unit->race, Race::Melee);
    EXPECT_EQ(unit->team, Team::Player);
    EXPECT_EQ(SavedGrid().at(2), Melee(4));
    EXPECT_EQ(SavedGrid().size(), 3u);
    EXPECT_EQ(Records().SaveGameData.beastOwned, Puzzle::Data::SaveGameData{}.beastOwned)
        << "a debug unit is no purchase: prices stay";
}

TEST_F(DebugLevelTest, NoUnitJoinsWhileABattleRuns) {
    SetLevel(0);
    SavedGrid() = {{11, Melee(5)}, {12, Melee(5)}};
    Open();
    Tap("fightButton");
    ASSERT_TRUE(Game()->IsPlaying());
    // The refusal must leave the saved grid alone as well; its two units remain.
    EXPECT_EQ(Popup()->AddUnit(0, Race::Ranger), -1);
    EXPECT_EQ(SavedGrid().size(), 2u);
}

TEST_F(DebugLevelTest, TheChosenSpeedBecomesTheTimeScaleAtFightAndAtOnceDuringABattle) {
    SetLevel(0);
    SavedGrid() = {{11, Melee(5)}, {12, Melee(5)}, {2, Ranger(4)}};
    Open();
    // Without a running battle the choice is only remembered and the time scale stays at 1; Fight
    // then applies it.
    ASSERT_TRUE(Popup()->SetSpeed(3));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Tap("fightButton");
    ASSERT_TRUE(Game()->IsPlaying());
    EXPECT_EQ(engine::Time::timeScale(), 3.0f);

    // During a battle there is no later moment to wait for, so the time scale must change with the
    // call.
    ASSERT_TRUE(Popup()->SetSpeed(5));
    EXPECT_EQ(engine::Time::timeScale(), 5.0f);
    EXPECT_EQ(GameInfo::speed(), 5);
}

TEST_F(DebugLevelTest, CameraViewsPutTheMainCameraInTheirPose) {
    SetLevel(0);
    Open();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (int i = 0; i < static_cast<int>(PopupDebug::CameraViews().size()); ++i) {
        const auto& view = PopupDebug::CameraViews()[static_cast<size_t>(i)];
        ASSERT_TRUE(Popup()->ApplyCameraView(i));
        EXPECT_NEAR(glm::distance(camera->transform().position(), view.position), 0.0f, 1e-4f) << view.name;
        EXPECT_NEAR(camera->fieldOfView(), view.fieldOfView, 1e-4f) << view.name;
        // Compares viewing directions and not angles, because different Euler angles can describe
        // the same rotation. The expected direction is the forward axis (0, 0, 1) turned by the
        // view's angles.
        const engine::Vector3 forward = camera->transform().forward();
        EXPECT_NEAR(glm::length(forward - engine::math::Euler(view.eulerAngles) * engine::Vector3(0, 0, 1)), 0.0f,
                    1e-4f);
    }
    // 4 is the first index past the last view and -1 lies before the first; both must be refused.
    EXPECT_FALSE(Popup()->ApplyCameraView(4));
    EXPECT_FALSE(Popup()->ApplyCameraView(-1));
}

TEST_F(DebugLevelTest, WithoutALevelSceneManagerJumpingLoadsTheSceneAgainAtTheNewLevel) {
    SetLevel(0);
    GameController* before = Open();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->currentLevel, 1);
    // The new controller may take the old one's memory: it is told apart by its id.
    const auto beforeId = before->instanceId();
    // The argument counts from 0, so 9 is saved as it is and the reloaded scene shows level 10.
    Popup()->JumpToLevel(9);
    EXPECT_EQ(Records().UserData.CurrentLevel(), 9);
    // Game() can be null between the two scenes, so it is tested before its id is read.
    ASSERT_TRUE(RunUntil([&] { return Game() && Game()->instanceId() != beforeId && Game()->isReady(); }, 1200));
    EXPECT_EQ(Game()->currentLevel, 10);
}

}  // namespace
}  // namespace kestrel::test

// The demonstration battle opened on its own: hand-placed teams, a merge on the reduced
// grid, and a battle fought to its end.
#include "engine/render/camera.h"
#include "game/battle/game_fake_controller.h"
#include "game/scenes/demo_scene.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

using Puzzle::GameFakeController;

// Loads the demonstration scene, drags units and presses the fight button through simulated input,
// and checks the teams, the demonstration's own grid and the saved records. OpenDemo() has to come
// first, since the other helpers look the controller up in the loaded scene. The lookup is
// repeated on each use because the scene replaces its controller when it starts over, which leaves
// earlier pointers stale.
class DemoTest : public LevelSceneTest {
protected:
    GameFakeController* OpenDemo() {
        engine::SceneManager::LoadScene(Scenes::DEMO_SCENE);
        Frames(1);
        // The controller may not exist yet, so the condition tests for it before asking whether
        // the teams are built.
        const bool built = RunUntil([this] { return Demo() && Demo()->teamsBuilt(); }, 1200);
        EXPECT_TRUE(built) << "the demonstration never built its teams";
        Frames(30);
        return Demo();
    }
    GameFakeController* Demo() { return engine::FindObjectOfType<GameFakeController>(); }
    std::vector<Unit*> DemoUnitsOf(Team team) {
        std::vector<Unit*> found;
        for (Unit* unit : Demo()->unitsRoot->GetComponentsInChildren<Unit>(true))
            if (unit->team == team) found.push_back(unit);
        return found;
    }
    Unit* OnDemoCell(int i) {
        // Null can mean no controller, no such cell or an empty cell, so a null result proves an
        // empty cell only beside checks that find units on other cells.
        Puzzle::PlaceBox* cell = Demo() ? Demo()->field->GetPlaceableBox(i) : nullptr;
        return cell ? cell->currentUnit.get() : nullptr;
    }
    // A finger drag of the unit on cell `from` onto cell `to` of the reduced grid.
    void DragDemo(int from, int to) {
        const engine::Camera* camera = engine::Camera::main();
        Unit* unit = OnDemoCell(from);
        // A failed assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(camera && unit);
        const engine::Vector2 start(camera->WorldToScreenPoint(unit->collider()->bounds().center()));
        const engine::Vector3 target = Demo()->field->GetPlaceableBox(to)->transform().position();
        const engine::Vector2 end(camera->WorldToScreenPoint(target + engine::Vector3(0, 0.25f, 0)));
        eng->input().ReportPointer(true, start);
        Frames(1);
        for (int i = 1; i <= 6; ++i) {
            // Six moves, one per frame, the last landing exactly on the end point. The cast
            // matters: with integers i / 6 would be 0 until the final step.
            eng->input().ReportPointerPosition(start + (end - start) * (static_cast<float>(i) / 6));
            Frames(1);
        }
        Frames(2);
        eng->input().ReportPointer(false, end);
        Frames(1);
    }
};

TEST_F(DemoTest, TheHandPlacedTeamsStandAndTwinUnitsMergeWithoutTouchingTheSavedGrid) {
    // A unit that differs from the demonstration's own, so a mix-up of the two grids would show in
    // either comparison below.
    SavedGrid() = {{0, Melee(4)}};
    const auto playerGrid = SavedGrid();
    GameFakeController* demo = OpenDemo();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(DemoUnitsOf(Team::Enemy).size(), 3u);
    EXPECT_EQ(demo->_enemyTeam->size(), 3u);
    ASSERT_NE(OnDemoCell(3), nullptr);
    ASSERT_NE(OnDemoCell(4), nullptr);
    ASSERT_NE(OnDemoCell(1), nullptr);
    EXPECT_EQ(OnDemoCell(1)->race, Race::Ranger);
    // The forward direction has length 1, so a z below -0.99 means facing the player's side to
    // within about 8 degrees.
    for (Unit* enemy : DemoUnitsOf(Team::Enemy)) EXPECT_LT(enemy->transform().forward().z, -0.99f);

    DragDemo(3, 4);
    ASSERT_NE(OnDemoCell(4), nullptr);
    EXPECT_EQ(OnDemoCell(4)->level, 1);
    EXPECT_EQ(OnDemoCell(4)->race, Race::Melee);
    EXPECT_EQ(OnDemoCell(3), nullptr);
    // Cell 3 has no entry after the merge, cell 4 holds the raised unit, and the ranger on cell 1
    // is untouched.
    const std::map<int, UnitEntity> demoGrid{{1, Ranger(0)}, {4, Melee(1)}};
    EXPECT_EQ(demo->demoUnits(), demoGrid);
    EXPECT_EQ(SavedGrid(), playerGrid);
}

TEST_F(DemoTest, TheBattleIsFoughtToItsEndThenTheDemonstrationStartsOver) {
    GameFakeController* demo = OpenDemo();
    ASSERT_NE(demo, nullptr);
    Tap("fightButton");
    EXPECT_TRUE(demo->IsPlaying());
    EXPECT_FALSE(Shown("fightButton"));
    EXPECT_FALSE(demo->field->enabled());
    ASSERT_TRUE(RunUntil([demo] { return demo->isSettled(); }, 60 * 120));
    EXPECT_FALSE(demo->IsPlaying());
    const bool won = log->Contains("WIN");
    // Exactly one of the two words must have been logged. Either outcome is accepted, and the
    // checks below follow from won: a win leaves defeatTimes at 0 and the enemy team empty, a loss
    // gives 1 and an empty player team.
    EXPECT_NE(won, log->Contains("LOSE"));
    EXPECT_EQ(Records().SaveGameData.justDefeated, !won);
    EXPECT_EQ(Records().SaveGameData.defeatTimes, won ? 0 : 1);
    EXPECT_TRUE(won ? demo->_enemyTeam->empty() : demo->_playerTeam->empty());
    EXPECT_TRUE(log->Contains("Is Has Main Controller: False"));

    // The scene fades out at 2 s; at 2.5 s, with no popup to open, the demonstration starts
    // over: the screen opens again on fresh teams and a Fight button.
    const engine::Ref<GameFakeController> finished(demo);
    // Stops between the fade at 2 s and the restart at 2.5 s, so the old controller is still alive
    // while the loader panel is already showing.
    Seconds(2.3f);
    ASSERT_TRUE(finished);
    ASSERT_NE(Level(), nullptr);
    EXPECT_TRUE(Level()->PanelLoader->gameObject()->activeSelf()) << "faded out";
    // The reference turning false shows that the old controller is gone, so the one Demo() finds
    // is new. The pointer demo must not be used after this.
    ASSERT_TRUE(RunUntil([&] { return !finished && Demo() && Demo()->teamsBuilt(); }, 60));
    Seconds(0.6f);
    EXPECT_FALSE(Level()->PanelLoader->gameObject()->activeSelf()) << "the fade has opened and gone";
    EXPECT_TRUE(Shown("fightButton"));
    EXPECT_FALSE(Demo()->isSettled());
    EXPECT_EQ(DemoUnitsOf(Team::Enemy).size(), 3u);
    Tap("fightButton");
    EXPECT_TRUE(Demo()->IsPlaying()) << "and plays again";
}

}  // namespace
}  // namespace kestrel::test

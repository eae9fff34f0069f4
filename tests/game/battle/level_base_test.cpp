// The level scene's own behaviour: the fade in, the introductions of a main controller,
// and keeping the grid when the scene runs on its own.
#include "game/shell/popup_controller.h"
#include "game/shell/popup_delete_show.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

// Covers the level scene from load to restart, with and without a main controller. Tests that need
// standing teams go through Open, while the fade test loads the scene directly to catch the panel
// still growing. Persistence is checked by booting a second engine on the same data folder.
class LevelBaseTest : public LevelSceneTest {};

TEST_F(LevelBaseTest, TheSceneFadesInByOpeningThePanelToTwentyTimesItsSize) {
    engine::SceneManager::LoadScene(Scenes::LEVEL_BASE_SCENE);
    Frames(2);
    LevelBase* level = Level();
    ASSERT_NE(level, nullptr);
    const engine::Vector2 rest = level->sizeDelta();
    ASSERT_GT(rest.x, 0);
    EXPECT_TRUE(level->PanelLoader->gameObject()->activeSelf());
    EXPECT_LT(level->PanelLoader->sizeDelta().x, 20 * rest.x);
    Seconds(0.55f);
    EXPECT_FALSE(level->PanelLoader->gameObject()->activeSelf());
    EXPECT_NEAR(level->PanelLoader->sizeDelta().x, 20 * rest.x, 1e-2f);
}

TEST_F(LevelBaseTest, WithAMainControllerTheDeleteModeIntroductionOpensOnItsLevel) {
    Controllers::MainController* main = StartMainController();
    // The level comes from the configuration, so the test follows a changed unlock level. The main
    // controller is started before Open, which lets the scene find it while loading.
    SetLevel(Config().levelEnableDelete);
    Open();
    ASSERT_TRUE(main->Popup && main->Popup->PopupDeleteShow);
    EXPECT_TRUE(main->Popup->PopupDeleteShow->IsShowing());
    EXPECT_EQ(main->Game.get(), Game());
}

TEST_F(LevelBaseTest, OnItsOwnTheSceneWritesTheGridWhenTheApplicationPauses) {
    SavedGrid() = {{0, Melee(0)}};
    Open();
    // Cell 0 is taken, so the bought Ranger lands on cell 1.
    Tap("buyHumanGemButton");
    ASSERT_NE(OnCell(1), nullptr);
    eng->SendApplicationPause(true);
    // The new engine reads the records from the store, so the Ranger is found below only if the
    // pause wrote it.
    Boot();
    const std::map<int, UnitEntity> saved{{0, Melee(0)}, {1, Ranger(0)}};
    EXPECT_EQ(SavedGrid(), saved);
}

TEST_F(LevelBaseTest, RestartBuildsTheSceneAgainFromTheSavedGrid) {
    SavedGrid() = {{4, Ranger(3)}};
    GameController* first = Open();
    ASSERT_NE(first, nullptr);
    // The reference turns false once the controller is destroyed; `first` is a plain pointer and
    // must not be used after the restart.
    const engine::Ref<GameController> old(first);
    first->Restart();
    Frames(1);
    EXPECT_FALSE(old);
    ASSERT_TRUE(RunUntil([this] { return Game() && Game()->isReady(); }, 600));
    ASSERT_NE(OnCell(4), nullptr);
    EXPECT_EQ(OnCell(4)->level, 3);
    EXPECT_EQ(UnitsOf(Team::Player).size(), 1u);
}

}  // namespace
}  // namespace kestrel::test

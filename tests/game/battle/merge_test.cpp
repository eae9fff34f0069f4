// Merging on the grid: into a level already owned at once, into a new level through the
// five-second presentation.
#include <algorithm>

#include "engine/pool/pool_manager.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/battlefield/field_script_drag.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

class MergeTest : public LevelSceneTest {
protected:
    bool Unlocked(const std::vector<int>& levels, int level) {
        return std::find(levels.begin(), levels.end(), level) != levels.end();
    }
    int ActiveEffects(const engine::GameObject* effectTemplate) {
        int count = 0;
        for (engine::Transform* child : engine::PoolManager::Instance().root()->children())
            if (child->gameObject()->activeInHierarchy() &&
                child->gameObject()->name().find(effectTemplate->name()) == 0)
                ++count;
        return count;
    }
};

TEST_F(MergeTest, TwoEqualUnitsMergeIntoAnOwnedLevelAtOnce) {
    SavedGrid() = {{5, Melee(2)}, {6, Melee(2)}, {0, Ranger(0)}};
    Records().SaveGameData.beastUnlocked = {0, 1, 2, 3};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);

    ASSERT_EQ(Puzzle::ScriptDrag(5, 6), "");
    Unit* merged = OnCell(6);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->level, 3);
    EXPECT_EQ(merged->race, Race::Melee);
    EXPECT_NEAR(merged->transform().localScale().x, 1.15f, 1e-5f);
    EXPECT_EQ(OnCell(5), nullptr);
    const std::map<int, UnitEntity> saved{{0, Ranger(0)}, {6, Melee(3)}};
    EXPECT_EQ(SavedGrid(), saved);
    EXPECT_FALSE(game->isShowingNewUnit());
    EXPECT_TRUE(Shown("fightButton"));
    Frames(2);
    EXPECT_EQ(UnitsOf(Team::Player).size(), 2u);  // both merged units are gone
}

TEST_F(MergeTest, AMergeIntoANewLevelRunsThePresentationThenGivesTheButtonsBack) {
    SetLevel(2);  // past the tutorial levels, where nothing shows the gem buttons again
    SavedGrid() = {{10, Ranger(1)}, {11, Ranger(1)}, {2, Melee(0)}};
    Records().SaveGameData.humanUnlocked = {0, 1};
    GameController* game = Open();
    LevelBase* level = Level();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(level, nullptr);
    const engine::Ref<Unit> old(OnCell(11));

    ASSERT_EQ(Puzzle::ScriptDrag(10, 11), "");
    // 0 s: level 2 is unlocked and saved at once; the old unit celebrates, the new one waits.
    EXPECT_TRUE(Unlocked(Records().SaveGameData.humanUnlocked, 2));
    const std::map<int, UnitEntity> saved{{2, Melee(0)}, {11, Ranger(2)}};
    EXPECT_EQ(SavedGrid(), saved);
    EXPECT_TRUE(game->isShowingNewUnit());
    const engine::Ref<Unit> made(OnCell(11));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->level, 2);
    EXPECT_FALSE(made->gameObject()->activeSelf());
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->gameObject()->activeSelf());
    EXPECT_FALSE(OnCell(2)->gameObject()->activeSelf());  // every other unit is hidden
    for (const char* name : {"fightButton", "buyBeastGemButton", "buyHumanGemButton", "btnAutoFormat", "btnDeleteMode",
                             "cover", "meleeOffer"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_TRUE(level->blendCamera->activeSelf());
    EXPECT_FALSE(game->field->enabled());
    // Both orbit cameras circle the middle of the merged unit's body, the second closer.
    ASSERT_NE(level->presentationFocus(), nullptr);
    EXPECT_EQ(level->orbitCamera1->follow.get(), level->presentationFocus());
    EXPECT_EQ(level->orbitCamera2->lookAt.get(), level->presentationFocus());
    EXPECT_GT(level->presentationFocus()->position().y, made->transform().position().y + 0.4f);
    EXPECT_GT(glm::length(level->orbitCamera1->followOffset), glm::length(level->orbitCamera2->followOffset));
    // The hidden grid takes no drag meanwhile.
    EXPECT_NE(Puzzle::ScriptDrag(2, 3), "");

    Seconds(2.1f);  // 2 s: the old unit goes, the new one shows
    EXPECT_FALSE(old);
    EXPECT_TRUE(made->gameObject()->activeSelf());
    Seconds(0.5f);  // 2.5 s: the unlock effect
    EXPECT_EQ(ActiveEffects(level->newUnitEffect.get()), 1);

    Seconds(2.5f);  // 5 s: camera back, units and buttons back
    EXPECT_FALSE(game->isShowingNewUnit());
    EXPECT_FALSE(level->blendCamera->activeSelf());
    EXPECT_TRUE(OnCell(2)->gameObject()->activeSelf());
    EXPECT_TRUE(made->gameObject()->activeSelf());
    for (const char* name : {"fightButton", "buyBeastGemButton", "buyHumanGemButton", "cover"})
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_TRUE(game->field->enabled());
    EXPECT_EQ(engine::Camera::main(), level->camera.get());
    // The grid takes drags again.
    EXPECT_EQ(Puzzle::ScriptDrag(2, 3), "");
    EXPECT_NE(OnCell(3), nullptr);
}

// The presentation in the level scene's own cameras, frame by frame, on a tall phone, a
// taller one and a tablet: the camera that draws it never stands in the unit's body and,
// once it has reached the unit, shows every part of it.
struct Framing {
    int width, height;
    UnitEntity pair;  // the two units merged
    int levelIndex;   // which map
};

class MergeFramingTest : public MergeTest, public ::testing::WithParamInterface<Framing> {
protected:
    ~MergeFramingTest() override { engine::Screen::SetSize(1080, 1920); }
};

TEST_P(MergeFramingTest, TheCameraFramesTheUnitFromOutsideItsBody) {
    const Framing& f = GetParam();
    engine::Screen::SetSize(f.width, f.height);
    SetLevel(f.levelIndex);
    SavedGrid() = {{7, f.pair}, {8, f.pair}, {2, Melee(0)}};
    auto& unlocked =
        f.pair.race == Race::Melee ? Records().SaveGameData.beastUnlocked : Records().SaveGameData.humanUnlocked;
    unlocked.clear();
    for (int l = 0; l <= f.pair.level; ++l) unlocked.push_back(l);
    GameController* game = Open();
    LevelBase* level = Level();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(Puzzle::ScriptDrag(7, 8), "");
    ASSERT_TRUE(game->isShowingNewUnit());
    const engine::Camera* view = level->blendCamera->GetComponent<engine::Camera>();
    ASSERT_NE(view, nullptr);

    constexpr int kReached = 75;  // the first blend (1.2 s) is over
    for (int frame = 0; frame < 5 * 60 - 3; ++frame) {
        Frames(1);
        const Unit* shown = OnCell(8);
        ASSERT_NE(shown, nullptr);
        // Until the half the old unit stands in for the new one, which is bigger.
        const engine::Vector3 eye = view->transform().position();
        const engine::Collider* body = shown->gameObject()->GetComponent<engine::Collider>();
        ASSERT_NE(body, nullptr);
        ASSERT_FALSE(body->bounds().Contains(eye)) << "frame " << frame;
        for (const engine::MeshRenderer* part : shown->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Vector3 at = part->transform().position();
            ASSERT_GT(glm::length(at - eye), view->nearClipPlane() + 0.3f)
                << part->gameObject()->name() << ", frame " << frame;
            if (frame < kReached) continue;
            const engine::Vector3 v = view->WorldToViewportPoint(at);
            ASSERT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > view->nearClipPlane())
                << part->gameObject()->name() << " out of view at frame " << frame << ": " << v.x << ", " << v.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MergeFramingTest,
                         ::testing::Values(Framing{1080, 1920, Melee(0), 3}, Framing{1080, 2340, Ranger(0), 3},
                                           Framing{900, 2100, Melee(9), 3}, Framing{900, 2100, Ranger(9), 13},
                                           Framing{1536, 2048, Melee(4), 8}, Framing{1536, 2048, Ranger(9), 23}),
                         [](const ::testing::TestParamInfo<Framing>& info) {
                             const Framing& f = info.param;
                             return std::to_string(f.width) + "x" + std::to_string(f.height) +
                                    (f.pair.race == Race::Melee ? "_Melee" : "_Ranger") + std::to_string(f.pair.level) +
                                    "_Level" + std::to_string(f.levelIndex);
                         });

}  // namespace
}  // namespace kestrel::test

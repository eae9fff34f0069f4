// Merging on the grid: into a level already owned at once, into a new level through the
// five-second presentation.
#include <algorithm>

#include "engine/pool/pool_manager.h"
#include "engine/render/camera.h"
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
            if (child->gameObject()->activeInHierarchy() && child->gameObject()->name().find(effectTemplate->name()) == 0)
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
    EXPECT_EQ(level->orbitCamera1->follow.get(), &game->field->GetPlaceableBox(11)->transform());
    // Rangers: (0, 0.75 e, 3.5 e) and (0, 0.375 e, 1.75 e) with e = 1 + 0.05 x 2.
    EXPECT_NEAR(level->orbitCamera1->followOffset.z, 3.5f * 1.1f, 1e-4f);
    EXPECT_NEAR(level->orbitCamera2->followOffset.y, 0.375f * 1.1f, 1e-4f);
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

}  // namespace
}  // namespace kestrel::test

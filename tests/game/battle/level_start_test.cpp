// Opening a level scene on its own: both teams built from the saved grid and the tables,
// and the faults in either logged and skipped.
#include <cmath>

#include "engine/core/math.h"
#include "game/battle/game_controller.h"
#include "game/battlefield/field_enemy.h"
#include "game/scenes/battle_scenes_stage.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

using engine::LogLevel;

class LevelStartTest : public LevelSceneTest {};

TEST_F(LevelStartTest, TheSavedGridIsRebuiltFromTheStoreOnItsCells) {
    SavedGrid() = {{0, Melee(2)}, {7, Ranger(1)}, {14, Melee(0)}};
    Records().SaveGame();
    Boot();  // a new run reads the grid back from the data folder

    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log->Contains("Is Has Main Controller: False"));
    const struct {
        int cell;
        UnitEntity entity;
    } expected[] = {{0, Melee(2)}, {7, Ranger(1)}, {14, Melee(0)}};
    for (const auto& e : expected) {
        Unit* unit = OnCell(e.cell);
        ASSERT_NE(unit, nullptr) << "cell " << e.cell;
        EXPECT_EQ(unit->level, e.entity.level);
        EXPECT_EQ(unit->race, e.entity.race);
        EXPECT_EQ(unit->team, Team::Player);
        EXPECT_EQ(unit->gameObject()->tag(), "Player");
        EXPECT_EQ(unit->gameObject()->layer(), Unit::UnitLayer());
        EXPECT_EQ(unit->index, e.cell);
        EXPECT_NEAR(unit->transform().localScale().x, 1 + 0.05f * e.entity.level, 1e-5f);
        const engine::Vector3 at = Scenes::BattleStage::PlayerCellPosition(e.cell);
        EXPECT_NEAR(unit->transform().position().x, at.x, 1e-4f);
        EXPECT_NEAR(unit->transform().position().z, at.z, 1e-4f);
        ASSERT_TRUE(unit->stat.has_value());
        EXPECT_GT(unit->stat->health, 0);
    }
    EXPECT_EQ(UnitsOf(Team::Player).size(), 3u);
    // Cells without a saved unit are free.
    EXPECT_EQ(OnCell(1), nullptr);
    EXPECT_EQ(game->field->GetPlaceableBox(-1)->index, 1);
}

TEST_F(LevelStartTest, TheFirstLevelsEnemiesStandOnTheirSlotsFacingThePlayer) {
    GameController* game = Open();  // level 1: "M0" in slot 2, "R0" in slot 7
    ASSERT_NE(game, nullptr);
    const std::vector<Unit*> enemies = UnitsOf(Team::Enemy);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(game->_enemyTeam->size(), 2u);
    const struct {
        int slot;
        UnitEntity entity;
    } expected[] = {{2, Melee(0)}, {7, Ranger(0)}};
    for (size_t i = 0; i < 2; ++i) {
        Unit* unit = enemies[i];
        EXPECT_EQ(unit->race, expected[i].entity.race);
        EXPECT_EQ(unit->level, expected[i].entity.level);
        EXPECT_EQ(unit->gameObject()->tag(), "Enemy");
        const engine::Vector3 slot =
            game->fieldEnemy->boxes[static_cast<size_t>(expected[i].slot)]->transform().position();
        EXPECT_NEAR(glm::distance(unit->transform().position(), slot), 0, 1e-4f);
        // Turned about the vertical axis: it looks towards the player's side (-z).
        EXPECT_LT(unit->transform().forward().z, -0.99f);
    }
    EXPECT_EQ(game->currentLevel, 1);
    // No unit of level 3 or more stands: the offer levels are raised to minOfferUnitLevel - 1.
    EXPECT_EQ(game->maxMeleeLevel, Config().minOfferUnitLevel - 1);
    EXPECT_EQ(game->maxRangerLevel, Config().minOfferUnitLevel - 1);
}

TEST_F(LevelStartTest, TheOfferLevelsFollowTheHighestUnitsOfEachSide) {
    SavedGrid() = {{0, Melee(6)}, {1, Ranger(2)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->maxMeleeLevel, 6);
    EXPECT_EQ(game->maxRangerLevel, 3);
}

// A level table with faults in it: the other units of both sides are still built.
constexpr const char* kFaultyLevels = R"({"Level":[{"Lv":"1","R1_1":"Mx","R1_2":"M","R1_3":"M1","R1_4":"R99","R1_5":"",
  "R2_1":"X0","R2_2":"","R2_3":"","R2_4":"","R2_5":"","R3_1":"","R3_2":"","R3_3":"","R3_4":"","R3_5":"M10"}]})";

TEST_F(LevelStartTest, BadSlotTextsAndMissingTemplatesAreLoggedAndSkipped) {
    Config().customLevelConfig = kFaultyLevels;
    SavedGrid() = {{3, Melee(1)},        {20, Melee(0)},  {-1, Ranger(0)},
                   {4, {0, Race::Boss}}, {5, Ranger(11)}, {6, Ranger(0)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);

    // "Mx", "M", "R99" (no unit has level 99) and "X0" (no race X) name no unit; "M10" is
    // a Melee of the last level.
    for (const char* fault :
         {"enemy slot 0: \"Mx\" names no unit; skipped", "enemy slot 1: \"M\" names no unit; skipped",
          "enemy slot 3: \"R99\" names no unit; skipped", "enemy slot 5: \"X0\" names no unit; skipped"})
        EXPECT_TRUE(log->Contains(LogLevel::Error, fault)) << fault;
    std::vector<std::pair<Race, int>> enemies;
    for (Unit* unit : UnitsOf(Team::Enemy)) enemies.emplace_back(unit->race, unit->level);
    const std::vector<std::pair<Race, int>> expectedEnemies{{Race::Melee, 1}, {Race::Melee, 10}};
    EXPECT_EQ(enemies, expectedEnemies);
    EXPECT_EQ(game->maxMeleeLevel, 10);

    // Cells outside the grid, a Boss and a level without template: logged, the rest built.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Saved unit on cell 20: the grid has no such cell; skipped"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Saved unit on cell -1: the grid has no such cell; skipped"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "level: 0, race: Boss"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "level: 11, race: Ranger"));
    ASSERT_NE(OnCell(3), nullptr);
    ASSERT_NE(OnCell(6), nullptr);
    EXPECT_EQ(OnCell(4), nullptr);
    EXPECT_EQ(OnCell(5), nullptr);
    EXPECT_EQ(UnitsOf(Team::Player).size(), 2u);
    // The next save writes only what stands.
    game->Save();
    const std::map<int, UnitEntity> saved{{3, Melee(1)}, {6, Ranger(0)}};
    EXPECT_EQ(SavedGrid(), saved);
}

constexpr const char* kBossLevels = R"({"Boss":[{"Lv":"1","C":"2","Id1":"2","Hp1":"4321","Dmg1":"77","AtkRate1":"2",
  "Pos1":"3","Id2":"9","Hp2":"10","Dmg2":"1","AtkRate2":"1","Pos2":"4"}],"Earn":[]})";

TEST_F(LevelStartTest, TheBossSceneFieldsTheLevelsBossesWithTheTablesStats) {
    Config().customBossConfig = kBossLevels;
    SavedGrid() = {{12, Melee(3)}};
    GameController* game = Open(Scenes::LEVEL_BOSS_SCENE);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isBossMode);
    const std::vector<Unit*> enemies = UnitsOf(Team::Enemy);
    ASSERT_EQ(enemies.size(), 1u);  // boss 9 has no template
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Boss 9 has no template; skipped"));
    Unit* boss = enemies[0];
    EXPECT_EQ(boss->race, Race::Boss);
    EXPECT_EQ(boss->unitName, "Green Dragon");
    EXPECT_EQ(boss->gameObject()->tag(), "Enemy");
    ASSERT_TRUE(boss->stat.has_value());
    EXPECT_EQ(boss->stat->health, 4321);
    EXPECT_EQ(boss->stat->damage, 77);
    EXPECT_EQ(boss->stat->attackRate, 2.0f);
    EXPECT_EQ(boss->currentHealth(), 4321);
    const engine::Vector3 slot = game->fieldEnemy->boxes[2]->transform().position();
    EXPECT_NEAR(glm::distance(boss->transform().position(), slot), 0, 1e-4f);
    ASSERT_NE(OnCell(12), nullptr);
}

}  // namespace
}  // namespace kestrel::test

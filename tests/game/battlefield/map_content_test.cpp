// The maps and bosses the game ships: every description loads with its model and
// textures, each map looks its own way and keeps the arena clear, and the five bosses
// build as large Boss units in id order.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/ai/behavior_tree.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/battlefield/boss_manager.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit.h"
#include "game/scenes/boss_templates.h"
#include "game/scenes/map_templates.h"

namespace kestrel::test {
namespace {

class ShippedMaps : public ::testing::Test {
protected:
    ShippedMaps() {
        manager = Scenes::BuildEnvironmentManager();
        for (int i = 0; i < 120 && !manager->IsLoadSuccess; ++i) eng.RunFrames(1);
    }
    engine::Engine eng;
    Puzzle::EnvironmentManager* manager = nullptr;
};

TEST_F(ShippedMaps, AllSixLoadWithModelTexturesAndAColourOfTheirOwn) {
    ASSERT_TRUE(manager->IsLoadSuccess);
    ASSERT_EQ(manager->mapReference.size(), 6u);
    std::set<std::vector<float>> skies;
    for (int i = 0; i < 6; ++i) {
        const Puzzle::MapData& map = *manager->mapReference[static_cast<size_t>(i)];
        SCOPED_TRACE(map.name);
        EXPECT_EQ(map.id, i + 1);
        EXPECT_EQ(map.name, "Map" + std::to_string(i + 1));
        ASSERT_TRUE(map.model);
        EXPECT_TRUE(map.model->isTemplate());
        for (const std::string& texture : {map.icon, map.battleFrameIdle, map.battleFrameSelected}) {
            const auto file = engine::Resources::Resolve(texture, "");
            ASSERT_TRUE(file) << texture;
            EXPECT_TRUE(std::filesystem::is_regular_file(file.value())) << texture;
        }
        EXPECT_NE(map.battleFrameIdle, map.battleFrameSelected);
        skies.insert({map.skyboxColor.r, map.skyboxColor.g, map.skyboxColor.b});
    }
    EXPECT_EQ(skies.size(), 6u);
}

TEST_F(ShippedMaps, EachModelHasGroundAClearArenaAndSceneryOfItsOwnKind) {
    ASSERT_EQ(manager->mapReference.size(), 6u);
    std::set<std::set<std::string>> kinds;
    for (const auto& map : manager->mapReference) {
        SCOPED_TRACE(map->name);
        engine::Transform& root = map->model->transform();
        ASSERT_TRUE(root.Find("Ground"));
        std::set<std::string> names;
        for (engine::Transform* piece : root.children()) {
            names.insert(piece->gameObject()->name());
            if (piece->gameObject()->name() == "Ground" || piece->gameObject()->name() == "Arena") continue;
            const engine::Vector3 p = piece->localPosition();
            EXPECT_FALSE(std::abs(p.x) < 4.5f && p.z > -7.5f && p.z < 8.5f)
                << piece->gameObject()->name() << " stands in the arena at " << p.x << ", " << p.z;
        }
        EXPECT_GT(map->model->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 30u);
        kinds.insert(names);
    }
    EXPECT_EQ(kinds.size(), 6u) << "no two maps are made of the same pieces";
}

TEST_F(ShippedMaps, PlacingAShippedMapPutsItsSceneryIntoTheWorld) {
    manager->CheckEnvironment();
    ASSERT_EQ(manager->transform().childCount(), 1);
    EXPECT_EQ(manager->transform().GetChild(0)->gameObject()->name(), "Map1(Clone)");
    EXPECT_FALSE(manager->transform().GetChild(0)->gameObject()->isTemplate());
}

TEST(ShippedBosses, FiveLargeBossUnitsInIdOrder) {
    engine::Engine eng;
    const auto bosses = Scenes::LoadBossTemplates();
    const char* names[] = {"Ceberus", "Green Dragon", "Raptor1", "Raptor2", "Red Dragon"};
    ASSERT_EQ(bosses.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(bosses[i]);
        const Puzzle::Unit& boss = *bosses[i];
        EXPECT_EQ(boss.unitName, names[i]);
        EXPECT_EQ(boss.gameObject()->name(), names[i]);
        EXPECT_EQ(boss.race, Puzzle::Entity::Race::Boss);
        ASSERT_TRUE(boss.stat);
        EXPECT_GT(boss.stat->attackRange, 1.5f) << "a big body reaches further";
        EXPECT_TRUE(boss.animator && boss.animator->controller());
        ASSERT_TRUE(boss.AI);
        EXPECT_FALSE(boss.AI->enabled());
        EXPECT_TRUE(boss.shootPosition);
        auto* collider = boss.gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_GE(collider->size().y, 2.8f) << "twice a soldier's height";
        EXPECT_EQ(boss.gameObject()->layer(), Puzzle::Unit::UnitLayer());
        EXPECT_GT(boss.gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 15u);
    }
}

TEST(ShippedBosses, TheBossStageHandsThemOutById) {
    engine::Engine eng;
    Puzzle::BossManager* manager = Scenes::BuildBossManager();
    EXPECT_EQ(Puzzle::BossManager::Instance(), manager);
    EXPECT_EQ(manager->GetBoss(0), nullptr);
    EXPECT_EQ(manager->GetBoss(-1), nullptr);
    EXPECT_EQ(manager->GetBoss(6), nullptr);
    EXPECT_EQ(manager->GetBoss(1)->unitName, "Ceberus");
    EXPECT_EQ(manager->GetBoss(5)->unitName, "Red Dragon");

    // A boss made from its template fights like any unit: it takes its stat along.
    engine::GameObject* copy = engine::Instantiate(manager->GetBoss(2)->gameObject());
    eng.RunFrames(2);
    auto* dragon = copy->GetComponent<Puzzle::Unit>();
    EXPECT_EQ(dragon->race, Puzzle::Entity::Race::Boss);
    EXPECT_GT(dragon->currentHealth(), 0);

    engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(Puzzle::BossManager::Instance(), nullptr);
}

}  // namespace
}  // namespace kestrel::test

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
#include "tests/support/game_engine.h"

namespace kestrel::test {
namespace {

// Checks the shipped maps and bosses as the scene builders produce them, not hand-made data. The
// fixture builds the environment manager and runs frames until its maps are loaded, so the map
// cases start from a filled list. They collect sky colours and piece names in sets to catch two
// maps that look alike, and measure scenery against the arena's rectangle. The boss cases need
// only an engine of their own, because their templates can be inspected as soon as the builder
// returns.
class ShippedMaps : public ::testing::Test {
protected:
    ShippedMaps() {
        manager = Scenes::BuildEnvironmentManager();
        // Loading is spread over frames. The limit of 120 makes a load that never finishes show up
        // as failed checks instead of an endless loop.
        for (int i = 0; i < 120 && !manager->IsLoadSuccess; ++i) eng.RunFrames(1);
    }
    // Members are constructed before the constructor body runs, so the engine already exists when
    // the manager is built.
    GameEngine eng;
    Puzzle::EnvironmentManager* manager = nullptr;
};

TEST_F(ShippedMaps, AllSixLoadWithModelTexturesAndAColourOfTheirOwn) {
    ASSERT_TRUE(manager->IsLoadSuccess);
    ASSERT_EQ(manager->mapReference.size(), 6u);
    // A set drops duplicates, so six entries at the end mean that no two maps share a sky colour.
    // Alpha is not compared.
    std::set<std::vector<float>> skies;
    for (int i = 0; i < 6; ++i) {
        const Puzzle::MapData& map = *manager->mapReference[static_cast<size_t>(i)];
        SCOPED_TRACE(map.name);
        EXPECT_EQ(map.id, i + 1);
        EXPECT_EQ(map.name, "Map" + std::to_string(i + 1));
        ASSERT_TRUE(map.model);
        EXPECT_TRUE(map.model->isTemplate());
        for (const std::string& texture : {map.icon, map.battleFrameIdle, map.battleFrameSelected}) {
            // Resolving can fail by itself, so it is asserted before value() is read; the file on
            // disk is checked separately.
            const auto file = engine::Resources::Resolve(texture, "");
            ASSERT_TRUE(file) << texture;
            EXPECT_TRUE(std::filesystem::is_regular_file(file.value())) << texture;
        }
        EXPECT_NE(map.battleFrameIdle, map.battleFrameSelected);
        skies.insert({map.skyboxColor.r, map.skyboxColor.g, map.skyboxColor.b});
    }
    EXPECT_EQ(skies.size(), 6u);
}

// Half the extent on the ground (x, z) of a primitive drawn by `renderer`; a turned
// piece counts with its largest side in every direction.
engine::Vector2 GroundHalfExtent(const engine::MeshRenderer& renderer) {
    engine::Vector3 size = renderer.size * renderer.transform().lossyScale();
    // A plane spans 10 units per unit of scale: at scale 2 it covers 20, a half extent of 10.
    if (renderer.mesh == engine::PrimitiveType::Plane) size *= 10.0f;
    // These two are twice as tall as their size says. The height is not returned directly; it
    // matters only through the largest side taken for turned pieces below.
    if (renderer.mesh == engine::PrimitiveType::Cylinder || renderer.mesh == engine::PrimitiveType::Capsule)
        size.y *= 2;
    const engine::Quaternion r = renderer.transform().rotation();
    // An unturned piece has w of 1 or -1, since both signs describe the same rotation. Otherwise
    // the largest side stands in for all three: a tilted cylinder of size (1, 3, 1) has become (1,
    // 6, 1) and counts as 3 in each direction.
    if (std::abs(std::abs(r.w) - 1) > 1e-4f) size = engine::Vector3(std::max({size.x, size.y, size.z}));
    return {size.x / 2, size.z / 2};
}

TEST_F(ShippedMaps, EachModelHasGroundAClearArenaAndSceneryOfItsOwnKind) {
    ASSERT_EQ(manager->mapReference.size(), 6u);
    std::set<std::set<std::string>> kinds;
    for (const auto& map : manager->mapReference) {
        SCOPED_TRACE(map->name);
        engine::Transform& root = map->model->transform();
        ASSERT_TRUE(root.Find("Ground"));
        std::set<std::string> names;
        // Only direct children count, and repeated names collapse, so maps that differ just in how
        // many of a piece they have would be seen as the same kind.
        for (engine::Transform* piece : root.children()) names.insert(piece->gameObject()->name());
        kinds.insert(names);

        const auto renderers = map->model->GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_GT(renderers.size(), 30u);
        for (const engine::MeshRenderer* renderer : renderers) {
            const std::string& name = renderer->gameObject()->name();
            // These two pieces make up the floor and are meant to lie under the arena.
            if (name == "Ground" || name == "Arena") continue;
            const engine::Vector3 p = renderer->transform().position();
            const engine::Vector2 h = GroundHalfExtent(*renderer);
            // The area kept clear runs from -4 to 4 in x and from -7 to 8 in z, and a piece
            // intrudes only if it overlaps on both axes. At x = 5.5 a half extent of 1 starts at
            // 4.5 and is clear, while 2 starts at 3.5 and overlaps. Touching the edge is allowed.
            const bool overlapsX = p.x - h.x < 4 && p.x + h.x > -4;
            // h is a Vector2, so its y holds the half extent along z.
            const bool overlapsZ = p.z - h.y < 8 && p.z + h.y > -7;
            EXPECT_FALSE(overlapsX && overlapsZ) << name << " reaches into the arena from " << p.x << ", " << p.z;
        }
    }
    EXPECT_EQ(kinds.size(), 6u) << "no two maps are made of the same pieces";
}

TEST_F(ShippedMaps, PlacingAShippedMapPutsItsSceneryIntoTheWorld) {
    manager->CheckEnvironment();
    ASSERT_EQ(manager->transform().childCount(), 1);
    // The suffix and the template check below show that a copy was placed and the shared template
    // stayed out of the world.
    EXPECT_EQ(manager->transform().GetChild(0)->gameObject()->name(), "Map1(Clone)");
    EXPECT_FALSE(manager->transform().GetChild(0)->gameObject()->isTemplate());
}

TEST(ShippedBosses, FiveLargeBossUnitsInIdOrder) {
    GameEngine eng;
    const auto bosses = Scenes::LoadBossTemplates();
    // List order is id order: position 0 holds the boss with id 1.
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
        // The template carries its AI switched off.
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
    GameEngine eng;
    Puzzle::BossManager* manager = Scenes::BuildBossManager();
    EXPECT_EQ(Puzzle::BossManager::Instance(), manager);
    // Ids run from 1 to 5, so 0, negative ids and 6 give null instead of reaching outside the
    // list.
    EXPECT_EQ(manager->GetBoss(0), nullptr);
    EXPECT_EQ(manager->GetBoss(-1), nullptr);
    EXPECT_EQ(manager->GetBoss(6), nullptr);
    EXPECT_EQ(manager->GetBoss(1)->unitName, "Ceberus");
    EXPECT_EQ(manager->GetBoss(5)->unitName, "Red Dragon");

    // A boss made from its template fights like any unit: it takes its stat along.
    engine::GameObject* copy = engine::Instantiate(manager->GetBoss(2)->gameObject());
    // Frames run before the health is read, to give the copy time to set itself up.
    eng.RunFrames(2);
    auto* dragon = copy->GetComponent<Puzzle::Unit>();
    EXPECT_EQ(dragon->race, Puzzle::Entity::Race::Boss);
    EXPECT_GT(dragon->currentHealth(), 0);

    engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(Puzzle::BossManager::Instance(), nullptr);
}

}  // namespace
}  // namespace kestrel::test

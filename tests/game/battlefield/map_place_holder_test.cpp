// The markers of hand-made test scenes name themselves after what they stand for.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/battlefield/boss_place_holder.h"
#include "game/battlefield/enemy_place_holder.h"
#include "game/battlefield/player_place_holder.h"
#include "tests/support/game_engine.h"

namespace kestrel::test {
namespace {

using Puzzle::Entity::Race;

// A marker takes its name only when Rename is called, so the fields come first. For units the name
// joins race and number, so {3, Race::Melee} gives "Melee-3"; a boss has only its number.
TEST(MapPlaceHolders, MarkersAreNamedAfterTheirUnitOrBoss) {
    GameEngine eng;
    auto* enemy = engine::GameObject::Create("marker")->AddComponent<Puzzle::EnemyPlaceHolder>();
    enemy->entity = {3, Race::Melee};
    enemy->Rename();
    EXPECT_EQ(enemy->gameObject()->name(), "Melee-3");

    auto* player = engine::GameObject::Create("marker")->AddComponent<Puzzle::PlayerPlaceHolder>();
    player->entity = {0, Race::Ranger};
    player->Rename();
    EXPECT_EQ(player->gameObject()->name(), "Ranger-0");

    auto* boss = engine::GameObject::Create("marker")->AddComponent<Puzzle::BossPlaceHolder>();
    // Read before anything is assigned, so these two checks pin the values a newly added boss
    // marker starts with.
    EXPECT_EQ(boss->health, 1000000);
    EXPECT_EQ(boss->dmg, 100);
    boss->boss = 4;
    boss->Rename();
    EXPECT_EQ(boss->gameObject()->name(), "Boss-4");
}

}  // namespace
}  // namespace kestrel::test

#pragma once
// The five boss templates, made of primitives, and the boss stage's BossManager object.
//
// Bosses by id, each a template of the registry described by content/Bosses/<name>.json:
//   1 "Ceberus"       a three-headed hound, dark with a spiked collar
//   2 "Green Dragon"  a winged dragon, green
//   3 "Raptor1"       a striped raptor, sand and brown
//   4 "Raptor2"       a crested raptor, slate and blue
//   5 "Red Dragon"    a winged dragon, red, the largest
// Each is a Unit of race Boss, two to three times a soldier's height, with a box
// collider on the layer "Unit", the unit animator, a behaviour-tree runner (off), a
// shoot point at its mouth and a health-bar anchor above it. The battle controller
// writes the boss table's health, damage and attack rate into the template's stat.
//
// Data of a boss asset: "builder": "Boss", "id", "unitName", "shape" ("Hound",
// "Dragon" or "Raptor"), "size" (overall scale, default 1), colours "body", "accent",
// "eyes" ("#RRGGBB"), "crest" (bool, raptors), and the unit fields "avatar",
// "attackSound", "attackDelay", "hasAttackFx", "attackFx", "stat" (a stat record).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace Puzzle {
class BossManager;
class Unit;
}  // namespace Puzzle

namespace Scenes {

// Resource paths of the bosses, in id order (id n at position n - 1).
const std::array<std::string, 5>& BossTemplatePaths();

// Registers "Boss" with the template registry (again: replaces it).
void RegisterBossTemplates();

engine::GameObject* BuildBossTemplate(const nlohmann::json& data, std::string_view path);

// The five boss templates in id order (registering the builder when needed); an entry is
// none when its template cannot be made (logged by the registry).
std::vector<engine::Ref<Puzzle::Unit>> LoadBossTemplates();

// The boss stage's "BossManager" object, its templates loaded.
Puzzle::BossManager* BuildBossManager();

}  // namespace Scenes

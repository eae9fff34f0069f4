#pragma once
// Builders of the unit, shot and effect templates, made of primitives.
//
// Units ("Melee", "Ranger"): a silhouette per race (Melee broad, with a shield and a
// blade; Ranger slim, with a bow or, from level 6 on, a staff), a look that grows with
// the level (colour tier, ornaments: shoulder guards, helmet crest, cape, crown), a
// box collider on the layer "Unit", an Animator with the states Idle, Moving,
// Attacking, PickedUp, Dying and Winning, a behaviour-tree runner (off), a shoot point
// and a health-bar anchor. Melee units also carry a pre-broken copy of their body
// (FractureBreakEff) for the break-apart death. The template stays at scale 1; the
// battle controller scales each unit by 1 + 0.05 × level.
//
// Data of a unit asset (content/Units/<Race> <n>.json): "builder", "level", "unitName",
// optional "avatar", "attackSound", "attackDelay", "customDie", "hasAttackFx",
// "attackFx", "projectile", "multipleShootPosition", "multipleShootSameTime", "shots".
// Shots ("Projectile"): "speed", "color", "size", "muzzleEffect", "explosionEffect",
// "splatterSound". Effects ("Effect"): a one-shot particle burst with "color", "count",
// "lifetime", "speed", "size".
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace engine {
class AnimatorController;
}

namespace Puzzle {
class Unit;
class UnitManager;
}  // namespace Puzzle

namespace Scenes {

// Registers "Melee", "Ranger", "Projectile" and "Effect" with the template registry.
void RegisterUnitTemplates();

engine::GameObject* BuildUnitTemplate(const nlohmann::json& data, std::string_view path);
engine::GameObject* BuildProjectileTemplate(const nlohmann::json& data, std::string_view path);
engine::GameObject* BuildEffectTemplate(const nlohmann::json& data, std::string_view path);

// The animator controller every unit template shares.
std::shared_ptr<const engine::AnimatorController> UnitAnimatorController();
// The animator (with that controller) and the behaviour tree, off until a battle, that
// every unit and boss template carries on its root.
void AddAnimatorAndAI(engine::GameObject& root, Puzzle::Unit& unit);

// The persistent catalogue object "UnitManager" with the stat lists read from
// content/Units/MeleeStat.json and RangerStat.json.
Puzzle::UnitManager* BuildUnitManager();

}  // namespace Scenes

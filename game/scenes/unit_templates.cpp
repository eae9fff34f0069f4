/*
 * Turns the JSON data of an asset into a template object made of primitive shapes.
 * RegisterUnitTemplates ties four builder names to three functions. A unit asset goes through
 * BuildUnitTemplate, which checks the level, adds the Unit, lets a race builder fill the Model
 * child, then wires collider, animator, effects and projectile, using what that builder returned
 * in Body. LoadReference loads further templates in the middle of a build, so the builders have to
 * be registered before the first load. Optional values pass through Read and ReadColor, which
 * answer an absent or mistyped key with a fallback.
 */
#include "game/scenes/unit_templates.h"

// Sections: shared helpers · the animator controller · Melee · Ranger · unit assembly ·
// shots and effects · registration and the catalogue object.

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/ai/behavior_tree.h"
#include "engine/content/template_registry.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/battlefield/disposable_particle.h"
#include "game/battlefield/fracture_break_eff.h"
#include "game/battlefield/projectile.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/my_func.h"
#include "game/scenes/template_parts.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using Json = nlohmann::json;
using Puzzle::Entity::Race;

// --- shared helpers -------------------------------------------------------------------

namespace {

// Colour tiers by level: leather, bronze, iron, steel, emerald, sapphire, indigo,
// amethyst, ruby, flame, gold.
constexpr std::array<Color, 11> kTier = {{{0.55f, 0.42f, 0.30f},
                                          {0.72f, 0.45f, 0.20f},
                                          {0.58f, 0.60f, 0.64f},
                                          {0.80f, 0.82f, 0.87f},
                                          {0.20f, 0.62f, 0.32f},
                                          {0.16f, 0.45f, 0.82f},
                                          {0.36f, 0.30f, 0.86f},
                                          {0.62f, 0.26f, 0.82f},
                                          {0.86f, 0.20f, 0.26f},
                                          {0.96f, 0.55f, 0.12f},
                                          {1.00f, 0.84f, 0.22f}}};
constexpr Color kSkin{0.93f, 0.76f, 0.62f};
constexpr Color kMetal{0.82f, 0.84f, 0.88f};
constexpr Color kWood{0.45f, 0.30f, 0.16f};
// Same values as the last entry of kTier, so at level 10 the crown and the armour share one
// colour.
constexpr Color kGold{1.0f, 0.84f, 0.22f};

// Clamping keeps the index inside the table: level -1 gives leather and level 12 gives gold.
Color Tier(int level) { return kTier[static_cast<size_t>(std::clamp(level, 0, 10))]; }
// Alpha is kept and nothing is clamped, so a factor above 1 can push a channel past 1: gold's red
// at 1.2 becomes 1.2.
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The colour is taken whole or not at all: a short array or a single non-number gives the
// fallback, never a mix of both. A fourth entry is alpha, which is 1 when left out; later entries
// are ignored but must still be numbers.
Color ReadColor(const Json& data, const char* key, Color fallback) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_array() || it->size() < 3) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
            it->size() > 3 ? (*it)[3].get<float>() : 1};
}

// A value of the wrong type counts as absent, so "level": "3" gives the fallback. A fractional
// number read as an int is cut, 2.7 becoming 2. For text, T has to be std::string, which is why
// callers wrap their literals.
template <class T>
T Read(const Json& data, const char* key, T fallback) {
    auto it = data.find(key);
    if (it == data.end()) return fallback;
    // bool is tested first because it is an arithmetic type too; in the next branch a JSON true
    // would fail is_number and always give the fallback.
    if constexpr (std::is_same_v<T, bool>) return it->is_boolean() ? it->get<bool>() : fallback;
    else if constexpr (std::is_arithmetic_v<T>) return it->is_number() ? it->get<T>() : fallback;
    else return it->is_string() ? it->get<std::string>() : fallback;
}

// What a race's body builder hands back to the assembly.
struct Body {
    // The single muzzle, set by both race builders; a marker under the unit's root.
    engine::Transform* shootPoint = nullptr;
    // Filled only for a staff with more than one shot; empty for Melee, bows and single-shot
    // staffs.
    std::vector<engine::Transform*> shootPoints;
    Vector3 colliderSize{0.8f, 1.45f, 0.6f};
};

}  // namespace

// --- the animator controller ----------------------------------------------------------

std::shared_ptr<const engine::AnimatorController> UnitAnimatorController() {
    // A function-local static, built on the first call and handed out as const afterwards, since a
    // change to it would reach every unit that shares it.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        using engine::AnimatorConditionMode;
        using engine::AnimatorParameterType;
        auto c = std::make_shared<engine::AnimatorController>("Unit");
        const int moving = c->AddParameter("Moving", AnimatorParameterType::Bool);
        const int die = c->AddParameter("Die", AnimatorParameterType::Bool);
        const int attacking = c->AddParameter("Attacking", AnimatorParameterType::Trigger);
        const int win = c->AddParameter("Win", AnimatorParameterType::Trigger);
        const int pickup = c->AddParameter("Pickup", AnimatorParameterType::Bool);
        const int idle = c->AddState("Idle", 1.0f, true, "idle");
        const int walk = c->AddState("Moving", 0.6f, true, "walk");
        const int strike = c->AddState("Attacking", 0.35f, false, "attack");
        const int held = c->AddState("PickedUp", 0.8f, true, "pickup");
        const int dying = c->AddState("Dying", 0.8f, false, "die");
        const int winning = c->AddState("Winning", 0.9f, true, "win");
        c->SetDefaultState(idle);
        // AddParameter returns an index while conditions store the parameter's id, so the index is
        // looked up here.
        auto param = [&](int index) { return c->parameters()[static_cast<size_t>(index)].id; };
        // Gives a transition one condition and a duration of 0.1. Transitions that skip this
        // helper keep their default duration and have no condition.
        auto when = [&](engine::AnimatorTransition& t, int parameter, AnimatorConditionMode mode) {
            t.conditions.push_back({param(parameter), mode});
            t.duration = 0.1f;
        };
        // Death overrides everything, once.
        when(c->AddAnyStateTransition(dying), die, AnimatorConditionMode::If);
        when(c->AddTransition(idle, walk), moving, AnimatorConditionMode::If);
        when(c->AddTransition(walk, idle), moving, AnimatorConditionMode::IfNot);
        for (int from : {idle, walk}) when(c->AddTransition(from, strike), attacking, AnimatorConditionMode::If);
        // A new attack during a swing starts the swing over; without this the trigger would find
        // no way out of the strike state except by way of idle.
        when(c->AddTransition(strike, strike), attacking, AnimatorConditionMode::If);
        // No condition here: the swing runs to its end, then falls back to idle. A unit that is
        // still moving gets to walk from idle through the Moving flag, as strike has no direct
        // link to walk.
        c->AddTransition(strike, idle).exitTime = 1.0f;
        // Held units are left out and have to return to idle before they can celebrate. Only the
        // any-state death leads out of winning.
        for (int from : {idle, walk, strike}) when(c->AddTransition(from, winning), win, AnimatorConditionMode::If);
        // Being picked up starts from idle alone, so a walking unit passes through idle first.
        when(c->AddTransition(idle, held), pickup, AnimatorConditionMode::If);
        when(c->AddTransition(held, idle), pickup, AnimatorConditionMode::IfNot);
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// Stores both components in the Unit's fields, so the Unit has to exist before this call.
void AddAnimatorAndAI(GameObject& root, Puzzle::Unit& unit) {
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(UnitAnimatorController());
    unit.animator = animator;
    auto* ai = root.AddComponent<engine::ai::BehaviorTree>();
    ai->SetEnabled(false);
    unit.AI = ai;
}

// --- Melee: broad, shield and blade ---------------------------------------------------

namespace {

// Thresholds add up: a level keeps the ornaments of the levels below it. Level 6 wears helmet,
// shoulders, shield boss, crest and cape, but no horns; level 5 looks like level 4 except for its
// colour.
void AddMeleeOrnaments(engine::Transform& model, int level, const Color& tier) {
    const Color accent = Shade(tier, 0.7f);
    if (level >= 1) Part(model, "Helmet", PrimitiveType::Cylinder, {0, 1.29f, 0}, {0.4f, 0.07f, 0.4f}, tier);
    if (level >= 2) {
        Part(model, "ShoulderL", PrimitiveType::Sphere, {-0.42f, 1.0f, 0}, {0.28f, 0.22f, 0.28f}, tier);
        Part(model, "ShoulderR", PrimitiveType::Sphere, {0.42f, 1.0f, 0}, {0.28f, 0.22f, 0.28f}, tier);
    }
    if (level >= 3)
        Part(model, "ShieldBoss", PrimitiveType::Sphere, {-0.64f, 0.74f, 0.1f}, {0.14f, 0.14f, 0.14f}, kMetal);
    if (level >= 4) Part(model, "Crest", PrimitiveType::Cone, {0, 1.47f, -0.02f}, {0.12f, 0.28f, 0.3f}, accent);
    if (level >= 6) Part(model, "Cape", PrimitiveType::Box, {0, 0.78f, -0.25f}, {0.62f, 0.78f, 0.04f}, accent);
    if (level >= 8) {
        Part(model, "HornL", PrimitiveType::Cone, {-0.2f, 1.4f, 0}, {0.08f, 0.26f, 0.08f}, kMetal, {0, 0, 30});
        Part(model, "HornR", PrimitiveType::Cone, {0.2f, 1.4f, 0}, {0.08f, 0.26f, 0.08f}, kMetal, {0, 0, -30});
    }
    if (level >= 10) {
        Part(model, "Crown", PrimitiveType::Cylinder, {0, 1.38f, 0}, {0.36f, 0.05f, 0.36f}, kGold);
        for (int i = 0; i < 4; ++i) {
            // Steps of a quarter turn on a circle of radius 0.15: spike 0 stands at x 0, z 0.15,
            // and spike 1 at x 0.15, z 0.
            const float a = static_cast<float>(i) * 1.5707964f;
            Part(model, fmt::format("CrownSpike{}", i), PrimitiveType::Cone,
                 {0.15f * std::sin(a), 1.5f, 0.15f * std::cos(a)}, {0.07f, 0.14f, 0.07f}, kGold);
        }
    }
}

// Body parts go under the model and the muzzle marker under the root, so whatever is done to the
// model alone leaves the muzzle in place. Forward is +z.
Body BuildMeleeBody(engine::Transform& root, engine::Transform& model, int level) {
    const Color tier = Tier(level);
    const Color cloth = Shade(tier, 0.55f);
    // A part's position is its centre. Half the height of 0.46 puts the soles at y 0, the ground
    // level that the other offsets build on.
    Part(model, "LegL", PrimitiveType::Box, {-0.15f, 0.23f, 0}, {0.2f, 0.46f, 0.22f}, cloth);
    Part(model, "LegR", PrimitiveType::Box, {0.15f, 0.23f, 0}, {0.2f, 0.46f, 0.22f}, cloth);
    Part(model, "Torso", PrimitiveType::Box, {0, 0.74f, 0}, {0.7f, 0.56f, 0.42f}, tier);
    Part(model, "Belt", PrimitiveType::Box, {0, 0.48f, 0}, {0.72f, 0.08f, 0.44f}, kWood);
    Part(model, "Head", PrimitiveType::Sphere, {0, 1.17f, 0}, {0.34f, 0.34f, 0.34f}, kSkin);
    Part(model, "ArmL", PrimitiveType::Box, {-0.45f, 0.76f, 0}, {0.17f, 0.46f, 0.19f}, tier);
    Part(model, "ArmR", PrimitiveType::Box, {0.45f, 0.76f, 0}, {0.17f, 0.46f, 0.19f}, tier);
    Part(model, "Shield", PrimitiveType::Box, {-0.58f, 0.74f, 0.08f}, {0.08f, 0.52f, 0.42f}, Shade(tier, 0.8f));
    // The blade grows with the level, a hint of reach.
    const float blade = 0.6f + 0.03f * static_cast<float>(level);
    Part(model, "Hilt", PrimitiveType::Box, {0.55f, 0.6f, 0.12f}, {0.16f, 0.05f, 0.05f}, kWood);
    // Adding half the length to the centre pins the rear end at z 0.14, so growth goes forward
    // only. At level 10 the blade is 0.9 long, centred at 0.59, with its tip at 1.04.
    Part(model, "Blade", PrimitiveType::Box, {0.55f, 0.6f, 0.14f + blade / 2}, {0.05f, 0.09f, blade}, kMetal);
    AddMeleeOrnaments(model, level, tier);

    Body body;
    // Stays 0.06 in front of the tip at each level: 0.8 against 0.74 at level 0, and 1.1 against
    // 1.04 at level 10.
    body.shootPoint = &Marker(root, "ShootPosition", {0.55f, 0.6f, 0.2f + blade});
    body.colliderSize = {0.9f, 1.45f, 0.6f};
    return body;
}

// The break-apart copy: the main masses of the body as loose pieces.
GameObject* BuildMeleeFragments(engine::Transform& root, int level) {
    // Positions, sizes and colours repeat those in BuildMeleeBody, so that the swap from model to
    // pieces does not jump. A change to the body there has to be made here as well. Belt, blade,
    // hilt and ornaments have no piece.
    GameObject* fragments = GameObject::Create("Fragments", &root);
    const Color tier = Tier(level);
    engine::Transform& t = fragments->transform();
    Part(t, "PieceLegL", PrimitiveType::Box, {-0.15f, 0.23f, 0}, {0.2f, 0.46f, 0.22f}, Shade(tier, 0.55f));
    Part(t, "PieceLegR", PrimitiveType::Box, {0.15f, 0.23f, 0}, {0.2f, 0.46f, 0.22f}, Shade(tier, 0.55f));
    // The torso breaks in two: halves of height 0.28 centred at 0.6 and 0.88 fill the same span,
    // 0.46 to 1.02, as the whole one.
    Part(t, "PieceTorsoLow", PrimitiveType::Box, {0, 0.6f, 0}, {0.7f, 0.28f, 0.42f}, tier);
    Part(t, "PieceTorsoHigh", PrimitiveType::Box, {0, 0.88f, 0}, {0.7f, 0.28f, 0.42f}, tier);
    Part(t, "PieceHead", PrimitiveType::Sphere, {0, 1.17f, 0}, {0.34f, 0.34f, 0.34f}, kSkin);
    Part(t, "PieceArmL", PrimitiveType::Box, {-0.45f, 0.76f, 0}, {0.17f, 0.46f, 0.19f}, tier);
    Part(t, "PieceArmR", PrimitiveType::Box, {0.45f, 0.76f, 0}, {0.17f, 0.46f, 0.19f}, tier);
    Part(t, "PieceShield", PrimitiveType::Box, {-0.58f, 0.74f, 0.08f}, {0.08f, 0.52f, 0.42f}, Shade(tier, 0.8f));
    fragments->AddComponent<Components::FractureBreakEff>();
    // Off from the start, as the pieces would otherwise be drawn in the same place as the intact
    // model.
    fragments->SetActive(false);
    return fragments;
}

// --- Ranger: slim, bow or staff -------------------------------------------------------

void AddRangerOrnaments(engine::Transform& model, int level, const Color& tier) {
    const Color accent = Shade(tier, 0.7f);
    // Fewer steps than Melee has: from level 6 to 9 the ornaments stay the same, and only the
    // colour and the hood's height tell the levels apart.
    if (level >= 2) Part(model, "Mantle", PrimitiveType::Box, {0, 0.98f, -0.05f}, {0.42f, 0.1f, 0.3f}, accent);
    if (level >= 4) Part(model, "Sash", PrimitiveType::Box, {0, 0.72f, 0.02f}, {0.36f, 0.07f, 0.3f}, kGold, {0, 0, 25});
    if (level >= 6) Part(model, "Cloak", PrimitiveType::Box, {0, 0.72f, -0.17f}, {0.4f, 0.8f, 0.03f}, accent);
    if (level >= 10) Part(model, "Circlet", PrimitiveType::Cylinder, {0, 1.26f, 0}, {0.3f, 0.04f, 0.3f}, kGold);
}

// Unlike the Melee builder this one needs the asset's data, for "weapon" and "shots".
Body BuildRangerBody(engine::Transform& root, engine::Transform& model, int level, const Json& data) {
    const Color tier = Tier(level);
    const Color cloth = Shade(tier, 0.6f);
    Part(model, "LegL", PrimitiveType::Box, {-0.09f, 0.23f, 0}, {0.12f, 0.46f, 0.14f}, cloth);
    Part(model, "LegR", PrimitiveType::Box, {0.09f, 0.23f, 0}, {0.12f, 0.46f, 0.14f}, cloth);
    Part(model, "Torso", PrimitiveType::Capsule, {0, 0.76f, 0}, {0.34f, 0.3f, 0.26f}, tier);
    Part(model, "Head", PrimitiveType::Sphere, {0, 1.16f, 0}, {0.28f, 0.28f, 0.28f}, kSkin);
    const float hood = 0.26f + 0.02f * static_cast<float>(level);
    // Half the hood's height is added so that its lower edge stays at y 1.24 while the point
    // rises. Level 0 has a hood of 0.26 ending at 1.5; level 10 has one of 0.46 ending at 1.7.
    Part(model, "Hood", PrimitiveType::Cone, {0, 1.24f + hood / 2, -0.02f}, {0.32f, hood, 0.32f}, Shade(tier, 0.8f));
    Part(model, "ArmL", PrimitiveType::Box, {-0.22f, 0.78f, 0.05f}, {0.1f, 0.4f, 0.12f}, tier);
    Part(model, "ArmR", PrimitiveType::Box, {0.22f, 0.78f, 0.05f}, {0.1f, 0.4f, 0.12f}, tier);
    AddRangerOrnaments(model, level, tier);

    Body body;
    body.colliderSize = {0.55f, 1.45f, 0.45f};
    // The level only picks the default, so an asset can give a level 2 unit a staff. Text other
    // than "staff" means a bow.
    const bool staff = Read(data, "weapon", std::string(level >= 6 ? "staff" : "bow")) == "staff";
    // The bow returns early, so "shots" has no effect on it and shootPoints stays empty.
    if (!staff) {
        Part(model, "Quiver", PrimitiveType::Cylinder, {0.1f, 0.9f, -0.16f}, {0.1f, 0.2f, 0.1f}, kWood, {20, 0, 0});
        Part(model, "BowGrip", PrimitiveType::Box, {0.3f, 0.8f, 0.22f}, {0.04f, 0.14f, 0.04f}, kWood);
        Part(model, "BowUpper", PrimitiveType::Box, {0.3f, 1.0f, 0.18f}, {0.03f, 0.3f, 0.03f}, kWood, {20, 0, 0});
        Part(model, "BowLower", PrimitiveType::Box, {0.3f, 0.6f, 0.18f}, {0.03f, 0.3f, 0.03f}, kWood, {-20, 0, 0});
        Part(model, "BowString", PrimitiveType::Box, {0.3f, 0.8f, 0.12f}, {0.01f, 0.66f, 0.01f}, Color::White());
        body.shootPoint = &Marker(root, "ShootPosition", {0.3f, 0.8f, 0.3f});
        return body;
    }
    // Brighter than the robe, so that the orbs stand out from the tier colour they share.
    const Color glow = Shade(tier, 1.2f);
    Part(model, "Staff", PrimitiveType::Cylinder, {0.3f, 0.72f, 0.12f}, {0.05f, 0.72f, 0.05f}, kWood);
    Part(model, "Orb", PrimitiveType::Sphere, {0.3f, 1.5f, 0.12f}, {0.16f, 0.16f, 0.16f}, glow);
    body.shootPoint = &Marker(root, "ShootPosition", {0.3f, 1.5f, 0.22f});
    const int orbs = Read(data, "shots", 1);
    // With one shot, zero or a negative count the loop makes nothing, and the muzzle at the main
    // orb is the only one.
    for (int i = 0; i < orbs && orbs > 1; ++i) {
        // Orbs floating around the staff head, each a muzzle of its own.
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(orbs);
        // A tilted ring around the main orb's centre at (0.3, 1.5, 0.12). With four shots, orb 1
        // sits at 90 degrees: x 0.3, y 1.6, z 0.34.
        const Vector3 at(0.3f + 0.22f * std::cos(a), 1.5f + 0.1f * std::sin(a), 0.12f + 0.22f * std::sin(a));
        Part(model, fmt::format("FloatingOrb{}", i), PrimitiveType::Sphere, at, {0.1f, 0.1f, 0.1f}, glow);
        // The marker shares the orb's position, so a shot starts from the orb that is seen. The
        // order in the list is the order around the ring.
        body.shootPoints.push_back(&Marker(root, fmt::format("ShootPosition{}", i), at));
    }
    return body;
}

// --- unit assembly --------------------------------------------------------------------

engine::Ref<GameObject> LoadReference(const Json& data, const char* key, std::string_view path) {
    // An absent or empty key is a normal case and gives an empty reference without a message. Only
    // a name that fails to load is logged, and the build then goes on without it.
    const std::string ref = Read(data, key, std::string());
    if (ref.empty()) return {};
    GameObject* made = engine::TemplateRegistry::Load(ref);
    if (!made) engine::Debug::LogWarning(fmt::format("Template '{}': {} '{}' is missing", path, key, ref));
    return made;
}

}  // namespace

GameObject* BuildUnitTemplate(const Json& data, std::string_view path) {
    const std::string builder = Read(data, "builder", std::string());
    // Any other name passes as Melee for the moment; the check below turns away names that are
    // neither.
    const Race race = builder == "Ranger" ? Race::Ranger : Race::Melee;
    // The fallback lies outside the valid range, so an asset without a numeric level is rejected
    // rather than built as level 0.
    const int level = Read(data, "level", -1);
    // Tested before the template object is created, so a rejected asset leaves nothing behind to
    // clean up.
    if (level < 0 || level > 10 || (builder != "Melee" && builder != "Ranger")) {
        engine::Debug::LogError(fmt::format("Template '{}': a unit needs \"level\" 0 to 10", path));
        return nullptr;
    }
    // The default name is the last part of the path: "Units/Melee 3" gives "Melee 3". Without a
    // slash, rfind returns npos, and adding 1 wraps to 0, which keeps the whole path.
    const std::string name = Read(data, "unitName", std::string(path.substr(path.rfind('/') + 1)));
    GameObject* root = GameObject::CreateTemplate(name);
    root->transform().SetLocalScale(Vector3(1 + 0.05f * static_cast<float>(level)));

    // Unit first: its Update (cooldown, landing attacks) runs before the tree's each frame.
    auto* unit = root->AddComponent<Puzzle::Unit>();
    unit->level = level;
    unit->race = race;
    unit->unitName = name;
    unit->avatar = Read(data, "avatar", std::string());
    unit->attackSound = Read(data, "attackSound", std::string());
    unit->attackDelay = Read(data, "attackDelay", 0.2f);
    unit->hasAttackFx = Read(data, "hasAttackFx", false);
    unit->customDie = Read(data, "customDie", false);
    unit->multipleShootPosition = Read(data, "multipleShootPosition", false);
    unit->multipleShootSameTime = Read(data, "multipleShootSameTime", false);

    GameObject* model = GameObject::Create("Model", &root->transform());
    const Body body = race == Race::Melee ? BuildMeleeBody(root->transform(), model->transform(), level)
                                          : BuildRangerBody(root->transform(), model->transform(), level, data);
    unit->baseModel = model;
    unit->shootPosition = body.shootPoint;
    // Holds something only for a multi-shot staff; in other cases shootPosition is the one muzzle.
    for (engine::Transform* point : body.shootPoints) unit->shootPositions.emplace_back(point);
    // The pieces cost extra objects and are made only on request; customDie on a Ranger gets no
    // fragments here.
    if (unit->customDie && race == Race::Melee) {
        unit->fragments = BuildMeleeFragments(root->transform(), level)->GetComponent<Components::FractureBreakEff>();
    }
    // At the top of the body size, y 1.45 for both races; a taller body moves the anchor up with
    // it.
    Marker(root->transform(), "HealthBarAnchor", {0, body.colliderSize.y, 0});
    unit->appearEffect = &Marker(root->transform(), "AppearEffect", {0, 0, 0});

    // Reaches a little below the feet, so rays cast along the ground find it.
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->SetSize(body.colliderSize);
    // Half the height would rest the box on the ground; the extra 0.1 lowers it. For a height of
    // 1.45 the centre is 0.625 and the box runs from -0.1 to 1.35.
    collider->SetCenter({0, body.colliderSize.y / 2 - 0.1f, 0});

    AddAnimatorAndAI(*root, *unit);

    // The flag decides: an "attackFx" key without "hasAttackFx" is not even loaded.
    if (unit->hasAttackFx) unit->attackFx = LoadReference(data, "attackFx", path);
    if (race == Race::Ranger) {
        engine::Ref<GameObject> shot = LoadReference(data, "projectile", path);
        // Ends up null when the asset names no projectile, when the template is missing or when it
        // has no Projectile component.
        unit->projectile = shot ? shot->GetComponent<Puzzle::Projectile>() : nullptr;
    }
    // Stays at the end, because a child created after this call would not get the layer from it.
    Puzzle::MyFunc::ChangeLayers(root, Puzzle::Unit::UnitLayer());
    return root;
}

// --- shots and effects ----------------------------------------------------------------

GameObject* BuildProjectileTemplate(const Json& data, std::string_view path) {
    // Named after the last part of the path; unlike units, shots have no key to override it.
    GameObject* root = GameObject::CreateTemplate(std::string(path.substr(path.rfind('/') + 1)));
    root->SetTag("Projectile");
    const Color color = ReadColor(data, "color", {1, 1, 1});
    const float size = Read(data, "size", 0.12f);
    const std::string mesh = Read(data, "mesh", std::string("Capsule"));
    // Only the exact word "Sphere" gives a ball, whose radius is then `size`; other text gives the
    // arrow.
    if (mesh == "Sphere") {
        Part(root->transform(), "Model", PrimitiveType::Sphere, {0, 0, 0}, Vector3(size * 2), color);
    } else {
        // An arrow: a shaft along the flight axis with a point.
        Part(root->transform(), "Model", PrimitiveType::Capsule, {0, 0, 0}, {size * 0.4f, size * 2, size * 0.4f}, color,
             {90, 0, 0});
        // Keeps the metal colour whatever "color" says. At the default size of 0.12 its centre
        // lies 0.264 ahead of the shot's origin.
        Part(root->transform(), "Tip", PrimitiveType::Cone, {0, 0, size * 2.2f}, Vector3(size * 0.6f), kMetal,
             {90, 0, 0});
    }
    auto* collider = root->AddComponent<engine::SphereCollider>();
    // Half as large again as the ball's visible radius: size 0.12 gives 0.18, so a near miss still
    // counts as a hit.
    collider->SetRadius(size * 1.5f);
    collider->SetIsTrigger(true);
    auto* shot = root->AddComponent<Puzzle::Projectile>();
    shot->speed = Read(data, "speed", 5.0f);
    shot->splatterSound = Read(data, "splatterSound", std::string());
    shot->muzzleEffect = LoadReference(data, "muzzleEffect", path);
    shot->explosionEffect = LoadReference(data, "explosionEffect", path);
    // On unless the asset sets "trail" to false; its width and colour follow the shot's.
    if (Read(data, "trail", true)) {
        GameObject* trailObject = GameObject::Create("Trail", &root->transform());
        auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
        trail->time = 0.25f;
        trail->startWidth = size;
        trail->startColor = color;
        // Keeps the shot's own colour and drops only alpha, so the tail fades out without shifting
        // in hue.
        trail->endColor = Color(color.r, color.g, color.b, 0);
    }
    return root;
}

GameObject* BuildEffectTemplate(const Json& data, std::string_view path) {
    GameObject* root = GameObject::CreateTemplate(std::string(path.substr(path.rfind('/') + 1)));
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->looping = false;
    particles->playOnAwake = true;
    particles->duration = 0.1f;
    // No steady emission and no looping: the burst alone makes the particles, so one play gives
    // exactly one puff.
    particles->rateOverTime = 0;
    particles->burstCount = Read(data, "count", 10);
    // The cap equals the burst, so no particle of it is dropped; a count of 0 or less still leaves
    // a cap of 1.
    particles->maxParticles = std::max(particles->burstCount, 1);
    particles->startLifetime = Read(data, "lifetime", 0.4f);
    particles->startSpeed = Read(data, "speed", 2.0f);
    particles->startSize = Read(data, "size", 0.15f);
    particles->startColor = ReadColor(data, "color", {1, 1, 1});
    particles->shapeAngle = Read(data, "angle", 40.0f);
    particles->gravityModifier = Read(data, "gravity", 0.0f);
    root->AddComponent<Components::DisposableParticle>();
    return root;
}

// --- registration and the catalogue object ---------------------------------------------

void RegisterUnitTemplates() {
    // Both races use one function, which tells them apart by the "builder" text in the data. A
    // unit may load a projectile, and that its effects, so all four names are needed before the
    // first unit loads.
    engine::TemplateRegistry::RegisterBuilder("Melee", BuildUnitTemplate);
    engine::TemplateRegistry::RegisterBuilder("Ranger", BuildUnitTemplate);
    engine::TemplateRegistry::RegisterBuilder("Projectile", BuildProjectileTemplate);
    engine::TemplateRegistry::RegisterBuilder("Effect", BuildEffectTemplate);
}

// Makes a new object on each call without looking for an existing one, so the caller has to see to
// it that there is only one.
Puzzle::UnitManager* BuildUnitManager() {
    GameObject* go = GameObject::Create("UnitManager");
    auto* manager = go->AddComponent<Puzzle::UnitManager>();
    manager->MeleeStat = Puzzle::Data::UnitStat::LoadList("Units/MeleeStat");
    manager->RangerStat = Puzzle::Data::UnitStat::LoadList("Units/RangerStat");
    return manager;
}

}  // namespace Scenes

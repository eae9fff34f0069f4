/*
 * Turns the JSON of a boss into a unit template made of primitive shapes. BuildBossTemplate checks
 * the data, lets one of three shape builders put the parts under a "Model" object, and uses the
 * Shape it gets back to place the shoot position, the health bar and the collider.
 * RegisterBossTemplates gives that function to the template registry under "Boss";
 * LoadBossTemplates then asks the registry for the five boss paths, and BuildBossManager stores
 * the results in its manager. Registration has to come before loading.
 */
#include "game/scenes/boss_templates.h"

// Sections: shared helpers · the hound · the dragon · the raptor · assembly ·
// registration and the manager object.

#include <fmt/format.h>

#include "engine/content/template_registry.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/battlefield/boss_manager.h"
#include "game/battlefield/map_data.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_stat.h"
#include "game/common/my_func.h"
#include "game/scenes/template_parts.h"
#include "game/scenes/unit_templates.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;
using Json = nlohmann::json;

// --- shared helpers -------------------------------------------------------------------

namespace {

// BuildBossTemplate fills this by position, so the order of the fields matters: swapping two of
// them would still compile and swap the colours.
struct Palette {
    Color body;
    Color accent;
    Color eyes;
    Color light;  // belly, teeth, claws
};

// `at` is the point midway between the eyes and `apart` the distance from it to each eye: 0.2 puts
// them at x -0.2 and 0.2, which is 0.4 from one to the other.
void Eyes(Transform& head, const Vector3& at, float apart, float size, const Color& color) {
    for (float side : {-1.0f, 1.0f})
        Part(head, "Eye", PrimitiveType::Sphere, at + Vector3(side * apart, 0, 0), Vector3(size), color);
}

// What a shape builder hands back: where the boss bites from, and its bulk.
struct Shape {
    // All three values are in the model's space before the boss's size is applied.
    // BuildBossTemplate multiplies them by the size itself, because the markers and the collider
    // hang on the root, which is not scaled. The shape builders return them by position, so keep
    // the field order.
    Vector3 mouth{0, 1, 1};
    Vector3 colliderSize{2, 2, 2};
    Vector3 colliderCenter{0, 1, 0};
};

// --- the hound: three heads on one broad body -----------------------------------------

Shape BuildHound(Transform& model, const Palette& p) {
    Part(model, "Body", PrimitiveType::Box, {0, 1.35f, 0}, {1.7f, 1.2f, 2.6f}, p.body);
    Part(model, "Back", PrimitiveType::Box, {0, 1.98f, -0.2f}, {1.3f, 0.12f, 1.9f}, p.accent);
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.9f, 0.9f}) {
            Part(model, "Leg", PrimitiveType::Cylinder, {x, 0.4f, z}, {0.42f, 0.4f, 0.42f}, p.body);
            Part(model, "Paw", PrimitiveType::Box, {x, 0.08f, z + 0.12f}, {0.5f, 0.16f, 0.6f}, p.light);
        }
    // Three heads on a spiked collar, the middle one highest.
    Part(model, "Collar", PrimitiveType::Cylinder, {0, 1.85f, 1.25f}, {1.9f, 0.12f, 0.9f}, p.accent);
    // The spikes stand at x -0.8, -0.4, 0, 0.4 and 0.8, evenly spread about the middle of the
    // collar.
    for (int i = 0; i < 5; ++i)
        Part(model, "Spike", PrimitiveType::Cone, {-0.8f + 0.4f * static_cast<float>(i), 2.05f, 1.25f},
             {0.16f, 0.3f, 0.16f}, p.light);
    const Vector3 heads[] = {{-0.72f, 2.2f, 1.55f}, {0, 2.55f, 1.7f}, {0.72f, 2.2f, 1.55f}};
    for (const Vector3& at : heads) {
        GameObject* head = Part(model, "Head", PrimitiveType::Box, at, {0.75f, 0.7f, 0.85f}, p.body);
        // The parts below are children of the head and placed relative to it, so one set of
        // offsets serves all three heads.
        Transform& h = head->transform();
        Part(h, "Snout", PrimitiveType::Box, {0, -0.1f, 0.6f}, {0.48f, 0.36f, 0.55f}, p.body);
        Part(h, "Jaw", PrimitiveType::Box, {0, -0.3f, 0.55f}, {0.42f, 0.1f, 0.5f}, p.accent);
        Part(h, "Nose", PrimitiveType::Sphere, {0, 0.02f, 0.9f}, Vector3(0.14f), Color::Black());
        Eyes(h, {0, 0.15f, 0.43f}, 0.2f, 0.13f, p.eyes);
        for (float side : {-1.0f, 1.0f})
            Part(h, "Ear", PrimitiveType::Cone, {side * 0.25f, 0.5f, -0.1f}, {0.22f, 0.4f, 0.22f}, p.body);
    }
    Part(model, "Tail", PrimitiveType::Cone, {0, 1.7f, -1.6f}, {0.3f, 1.2f, 0.3f}, p.body, {-120, 0, 0});
    // The bite comes from the middle head. The collider is 3 high around y 1.4, so it reaches from
    // -0.1, just under the ground, up to 2.9.
    return {{0, 2.45f, 2.5f}, {2.2f, 3.0f, 3.6f}, {0, 1.4f, 0.3f}};
}

// --- the dragon: wings, a long neck and a tail ----------------------------------------

Shape BuildDragon(Transform& model, const Palette& p) {
    Part(model, "Body", PrimitiveType::Sphere, {0, 1.6f, 0}, {1.9f, 1.6f, 2.9f}, p.body);
    Part(model, "Belly", PrimitiveType::Sphere, {0, 1.35f, 0.2f}, {1.4f, 1.1f, 2.3f}, p.light);
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.7f, 0.8f}) {
            Part(model, "Leg", PrimitiveType::Cylinder, {x, 0.45f, z}, {0.45f, 0.45f, 0.45f}, p.body);
            for (float c : {-0.12f, 0.0f, 0.12f})
                Part(model, "Claw", PrimitiveType::Cone, {x + c, 0.08f, z + 0.3f}, {0.1f, 0.2f, 0.1f}, p.light,
                     {90, 0, 0});
        }
    Part(model, "Neck", PrimitiveType::Cylinder, {0, 2.45f, 1.35f}, {0.6f, 0.75f, 0.6f}, p.body, {40, 0, 0});
    GameObject* head = Part(model, "Head", PrimitiveType::Box, {0, 3.1f, 2.05f}, {0.85f, 0.7f, 1.25f}, p.body);
    Transform& h = head->transform();
    Part(h, "Jaw", PrimitiveType::Box, {0, -0.35f, 0.15f}, {0.7f, 0.15f, 1.0f}, p.light);
    Eyes(h, {0, 0.2f, 0.3f}, 0.3f, 0.16f, p.eyes);
    // Multiplying by side mirrors the horns: both lean back by 35 degrees, and each tilts 15
    // degrees outwards on its own side.
    for (float side : {-1.0f, 1.0f})
        Part(h, "Horn", PrimitiveType::Cone, {side * 0.3f, 0.55f, -0.4f}, {0.18f, 0.7f, 0.18f}, p.light,
             {-35, 0, side * -15});
    // Spines along the back.
    for (int i = 0; i < 5; ++i)
        Part(model, "Spine", PrimitiveType::Cone,
             {0, 2.35f - 0.08f * static_cast<float>(i), 0.8f - 0.45f * static_cast<float>(i)}, {0.2f, 0.4f, 0.2f},
             p.accent);
    // Position and roll both change sign with side. A roll without it would tilt both wings the
    // same way instead of raising both outer edges.
    for (float side : {-1.0f, 1.0f}) {
        Part(model, "WingBone", PrimitiveType::Cylinder, {side * 1.3f, 2.75f, 0}, {0.14f, 0.95f, 0.14f}, p.body,
             {0, 0, side * -65});
        Part(model, "Wing", PrimitiveType::Box, {side * 1.75f, 2.55f, -0.35f}, {2.3f, 0.06f, 1.7f}, p.accent,
             {0, 0, side * 18});
    }
    Part(model, "Tail", PrimitiveType::Sphere, {0, 1.35f, -1.75f}, {0.9f, 0.8f, 1.4f}, p.body);
    Part(model, "TailEnd", PrimitiveType::Cone, {0, 1.1f, -2.8f}, {0.55f, 1.5f, 0.55f}, p.body, {-100, 0, 0});
    Part(model, "TailBlade", PrimitiveType::Cone, {0, 0.95f, -3.55f}, {0.5f, 0.5f, 0.1f}, p.accent, {-100, 0, 0});
    // The collider reaches 1.3 to each side, while the wings are centred at 1.75, so it covers the
    // trunk and not the wing span.
    return {{0, 2.95f, 2.8f}, {2.6f, 3.6f, 4.2f}, {0, 1.7f, 0.2f}};
}

// --- the raptor: two legs, a long tail and jaws ---------------------------------------

Shape BuildRaptor(Transform& model, const Palette& p, bool crest) {
    Part(model, "Body", PrimitiveType::Sphere, {0, 1.55f, 0}, {1.05f, 1.1f, 2.0f}, p.body, {-10, 0, 0});
    Part(model, "Belly", PrimitiveType::Sphere, {0, 1.4f, 0.15f}, {0.8f, 0.8f, 1.5f}, p.light, {-10, 0, 0});
    for (int i = 0; i < 4; ++i)
        Part(model, "Stripe", PrimitiveType::Box,
             {0, 2.05f - 0.03f * static_cast<float>(i), 0.6f - 0.4f * static_cast<float>(i)}, {0.95f, 0.06f, 0.14f},
             p.accent);
    // Thigh and shin are tilted in opposite directions, 20 and -15 degrees, which gives the leg
    // its knee.
    for (float side : {-1.0f, 1.0f}) {
        Part(model, "Thigh", PrimitiveType::Capsule, {side * 0.38f, 1.05f, -0.15f}, {0.42f, 0.3f, 0.5f}, p.body,
             {20, 0, 0});
        Part(model, "Shin", PrimitiveType::Cylinder, {side * 0.38f, 0.45f, -0.05f}, {0.22f, 0.4f, 0.22f}, p.body,
             {-15, 0, 0});
        Part(model, "Foot", PrimitiveType::Box, {side * 0.38f, 0.07f, 0.15f}, {0.3f, 0.14f, 0.55f}, p.body);
        Part(model, "Claw", PrimitiveType::Cone, {side * 0.38f, 0.25f, 0.35f}, {0.12f, 0.35f, 0.12f}, p.light,
             {60, 0, 0});
        Part(model, "Arm", PrimitiveType::Cylinder, {side * 0.4f, 1.5f, 0.85f}, {0.12f, 0.28f, 0.12f}, p.body,
             {60, 0, 0});
    }
    Part(model, "Neck", PrimitiveType::Cylinder, {0, 2.05f, 0.85f}, {0.42f, 0.42f, 0.42f}, p.body, {35, 0, 0});
    GameObject* head = Part(model, "Head", PrimitiveType::Box, {0, 2.45f, 1.3f}, {0.55f, 0.5f, 1.05f}, p.body);
    Transform& h = head->transform();
    Part(h, "Jaw", PrimitiveType::Box, {0, -0.3f, 0.1f}, {0.45f, 0.12f, 0.9f}, p.accent);
    // The teeth stand at x -0.15, -0.05, 0.05 and 0.15, turned by 180 degrees so that their tips
    // point down.
    for (int i = 0; i < 4; ++i)
        Part(h, "Tooth", PrimitiveType::Cone, {-0.15f + 0.1f * static_cast<float>(i), -0.2f, 0.45f},
             {0.06f, 0.14f, 0.06f}, p.light, {180, 0, 0});
    Eyes(h, {0, 0.14f, 0.2f}, 0.22f, 0.12f, p.eyes);
    if (crest)
        for (int i = 0; i < 4; ++i)
            Part(h, "Crest", PrimitiveType::Cone,
                 {0, 0.4f - 0.04f * static_cast<float>(i), 0.25f - 0.25f * static_cast<float>(i)}, {0.1f, 0.45f, 0.35f},
                 p.accent);
    Part(model, "Tail", PrimitiveType::Cone, {0, 1.6f, -1.75f}, {0.6f, 2.1f, 0.6f}, p.body, {-98, 0, 0});
    return {{0, 2.2f, 1.9f}, {1.6f, 2.9f, 3.8f}, {0, 1.35f, -0.1f}};
}

// Tells a missing colour from a bad one: a missing key gives the fallback, while a value that is
// not a string gives an empty result, as does text that ParseColor rejects. The caller refuses the
// boss on an empty result, so a mistyped colour is reported instead of silently replaced.
std::optional<Color> ReadColor(const Json& data, const char* key, Color fallback) {
    const auto it = data.find(key);
    if (it == data.end()) return fallback;
    return it->is_string() ? Puzzle::MapData::ParseColor(it->get<std::string>()) : std::nullopt;
}

// Unlike ReadColor, this falls back without a message when the value has the wrong type. The bool
// case must come first, because bool also counts as arithmetic: it would then be tested with
// is_number, which is false for a JSON true, and the flag would keep its fallback. The last case
// is for strings.
template <class T>
T Read(const Json& data, const char* key, T fallback) {
    const auto it = data.find(key);
    if (it == data.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) return it->is_boolean() ? it->get<bool>() : fallback;
    else if constexpr (std::is_arithmetic_v<T>) return it->is_number() ? it->get<T>() : fallback;
    else return it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

// --- assembly ---------------------------------------------------------------------------

GameObject* BuildBossTemplate(const Json& data, std::string_view path) {
    const auto fail = [&](std::string_view why) -> GameObject* {
        engine::Debug::LogError(fmt::format("Boss template '{}': {}", path, why));
        return nullptr;
    };
    const std::string shape = Read(data, "shape", std::string());
    // The comparison is exact, so "hound" is refused, and so is a missing key, which reads as an
    // empty string. The choice of builder further down relies on this check.
    if (shape != "Hound" && shape != "Dragon" && shape != "Raptor")
        return fail("\"shape\" is not Hound, Dragon or Raptor");
    const auto body = ReadColor(data, "body", {0.4f, 0.4f, 0.4f});
    const auto accent = ReadColor(data, "accent", {0.8f, 0.2f, 0.2f});
    const auto eyes = ReadColor(data, "eyes", {1, 0.9f, 0.2f});
    const auto light = ReadColor(data, "light", {0.92f, 0.88f, 0.78f});
    if (!body || !accent || !eyes || !light) return fail("colours must read like \"#RRGGBB\"");
    std::optional<Puzzle::Data::UnitStat> stat;
    // "stat" may be left out, and SetStat is then not called. If it is present but cannot be
    // parsed, the whole boss is refused.
    if (const auto s = data.find("stat"); s != data.end()) {
        auto parsed = Puzzle::Data::UnitStat::FromJson(*s);
        if (!parsed) return fail("\"stat\": " + parsed.error());
        stat = parsed.value();
    }

    // Without "unitName" the last part of the path is used: "Bosses/Raptor1" gives "Raptor1". For
    // a path without a slash, rfind returns npos, npos + 1 wraps to 0, and the whole path is the
    // name. Every check that can refuse the boss lies above this point, so a failure leaves no
    // half-built template.
    const std::string name = Read(data, "unitName", std::string(path.substr(path.rfind('/') + 1)));
    GameObject* root = GameObject::CreateTemplate(name);
    auto* unit = root->AddComponent<Puzzle::Unit>();
    unit->race = Puzzle::Entity::Race::Boss;
    unit->team = Puzzle::Entity::Team::Enemy;
    unit->level = Read(data, "level", 0);
    unit->unitName = name;
    unit->avatar = Read(data, "avatar", std::string());
    unit->attackSound = Read(data, "attackSound", std::string());
    unit->attackDelay = Read(data, "attackDelay", 0.45f);
    unit->hasAttackFx = Read(data, "hasAttackFx", false);
    if (stat) unit->SetStat(&*stat);

    GameObject* model = GameObject::Create("Model", &root->transform());
    const float size = Read(data, "size", 1.0f);
    // Only the model is scaled. Whatever is placed directly on the root below needs its own factor
    // of size.
    model->transform().SetLocalScale(Vector3(size));
    const Palette palette{*body, *accent, *eyes, *light};
    const Shape built = shape == "Hound"    ? BuildHound(model->transform(), palette)
                        : shape == "Dragon" ? BuildDragon(model->transform(), palette)
                                            : BuildRaptor(model->transform(), palette, Read(data, "crest", false));
    unit->baseModel = model;
    unit->shootPosition = &Marker(root->transform(), "ShootPosition", built.mouth * size);
    // The bar's anchor is at the top of the collider. For the hound that is 1.4 + 3.0 / 2 = 2.9,
    // and 5.8 at size 2.
    Marker(root->transform(), "HealthBarAnchor", {0, (built.colliderCenter.y + built.colliderSize.y / 2) * size, 0});
    unit->appearEffect = &Marker(root->transform(), "AppearEffect", {0, 0, 0});

    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->SetSize(built.colliderSize * size);
    collider->SetCenter(built.colliderCenter * size);

    AddAnimatorAndAI(*root, *unit);

    // A missing effect costs only a warning: the boss is still built and attackFx keeps the value
    // it had. An empty name is not looked up, but gives the same warning.
    if (unit->hasAttackFx) {
        const std::string fx = Read(data, "attackFx", std::string());
        if (GameObject* made = fx.empty() ? nullptr : engine::TemplateRegistry::Load(fx)) unit->attackFx = made;
        else engine::Debug::LogWarning(fmt::format("Boss template '{}': attackFx '{}' is missing", path, fx));
    }
    Puzzle::MyFunc::ChangeLayers(root, Puzzle::Unit::UnitLayer());
    return root;
}

// --- registration and the manager object ------------------------------------------------

const std::array<std::string, 5>& BossTemplatePaths() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is also the order of the loaded templates.
    static const std::array<std::string, 5> paths{"Bosses/Ceberus", "Bosses/Green Dragon", "Bosses/Raptor1",
                                                  "Bosses/Raptor2", "Bosses/Red Dragon"};
    return paths;
}

void RegisterBossTemplates() { engine::TemplateRegistry::RegisterBuilder("Boss", BuildBossTemplate); }

// A template that fails to load still takes its place as an empty reference, so entry i matches
// path i: without "Bosses/Raptor1", entry 2 is empty and "Bosses/Raptor2" stays at 3. Users of the
// list must check an entry before using it.
std::vector<engine::Ref<Puzzle::Unit>> LoadBossTemplates() {
    std::vector<engine::Ref<Puzzle::Unit>> templates;
    for (const std::string& path : BossTemplatePaths()) {
        GameObject* made = engine::TemplateRegistry::Load(path);
        templates.emplace_back(made ? made->GetComponent<Puzzle::Unit>() : nullptr);
    }
    return templates;
}

Puzzle::BossManager* BuildBossManager() {
    GameObject* go = GameObject::Create("BossManager");
    auto* manager = go->AddComponent<Puzzle::BossManager>();
    // The list is filled after the component has been added, so it is not yet there while the
    // manager is being attached.
    manager->bossTemplates = LoadBossTemplates();
    return manager;
}

}  // namespace Scenes

/*
 * Turns the JSON of a map into a template object: a ground plane, an arena strip and themed
 * scenery made of coloured primitives. BuildMapTemplate picks a theme function and its seed from
 * Themes(), checks the colours, and only then creates the root and hands a MapBuilder and a
 * Scatter to the theme. The theme asks Scatter for places around the arena and MapBuilder for the
 * pieces. Both helpers live for one build, so the layout follows from the seed and the order of
 * the draws: adding or moving one draw shifts the scenery placed after it.
 */
#include "game/scenes/map_templates.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/content/template_registry.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/map_data.h"

namespace Scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

// Scenery stays outside the arena where both grids and the battle stand.
constexpr float kArenaHalfWidth = 4.0f;
// The near edge shapes only the arena strip. The far edge also places the fence and the start of
// the far scenery, but the volcano and the stepped ruins stand at fixed z values and must be moved
// by hand if it grows.
constexpr float kArenaNear = -7.0f;
constexpr float kArenaFar = 8.0f;

// A small deterministic generator: the same map always grows the same scenery, and
// building a map never draws from the game's shared generator.
class Scatter {
public:
    // Unsigned arithmetic wraps modulo 2^32, which the language defines. The multiplication
    // spreads the small seeds 1 to 6 far apart, so two themes do not start from nearly equal
    // states.
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Range(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of a generator of this kind repeat in short cycles, so only the upper 24
        // are used, and 24 bits also fit a float exactly. Divided by 2^24 they give a fraction
        // from 0 to just under 1: a shifted state of 8388608 in Range(0.8, 1.4) is one half and
        // yields 1.1.
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    // A point on the ground around the arena (the two flanks or the far end) where a
    // piece reaching `clearance` from its centre stays out of the arena.
    Vector3 AroundArena(float clearance = 1.2f) {
        // The first draw picks the region: 38% left flank, 38% right flank and the remaining 24%
        // the far end. Two more draws place the point, so a call uses three draws whichever region
        // wins.
        const float side = Range(0, 1);
        // With the default clearance this is 4 + 1.2 + 0.3 = 5.5, so flank pieces stand with |x|
        // between 5.5 and 11.5. The clearance must stay below 7.2, or the inner bound passes the
        // outer one and pieces leave their band.
        const float inner = kArenaHalfWidth + clearance + 0.3f;
        // A braced list is evaluated from left to right, so x is drawn before z with every
        // compiler.
        if (side < 0.38f) return {Range(-11.5f, -inner), 0, Range(-13, 13)};
        if (side < 0.76f) return {Range(inner, 11.5f), 0, Range(-13, 13)};
        return {Range(-11, 11), 0, Range(kArenaFar + clearance + 0.3f, 14.5f)};
    }

private:
    uint32_t state_;
};

// Creates the objects of one map under a single root and keeps its materials. The root must
// outlive the builder, which only holds a plain pointer to it.
class MapBuilder {
public:
    explicit MapBuilder(GameObject* root) : root_(root) {}

    GameObject* Piece(GameObject* parent, const std::string& name, PrimitiveType type, const Vector3& position,
                      const Vector3& size, const Color& color) {
        // The position is local to the parent. Under a Group it is an offset from the group's
        // place; under the root it is a place on the map. The parent is dereferenced, so it must
        // not be null.
        GameObject* go = GameObject::Create(name, &parent->transform());
        go->transform().SetLocalPosition(position);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->mesh = type;
        renderer->size = size;
        renderer->SetSharedMaterial(MaterialFor(color));
        return go;
    }
    GameObject* Group(const std::string& name, const Vector3& position) {
        GameObject* go = GameObject::Create(name, &root_->transform());
        go->transform().SetLocalPosition(position);
        return go;
    }
    GameObject* root() const { return root_; }

private:
    // One material per colour, shared by the pieces of this map.
    std::shared_ptr<engine::Material> MaterialFor(const Color& c) {
        // Packs the four channels into one number, eight bits each, with red on top: opaque white
        // becomes 0xFFFFFFFF. Channels must lie within 0 to 1, or they would spill into their
        // neighbours or fail to convert. Colours that differ by less than one step of 255 can
        // share a key and then show the colour that came first.
        const uint32_t key = (static_cast<uint32_t>(c.r * 255) << 24) | (static_cast<uint32_t>(c.g * 255) << 16) |
                             (static_cast<uint32_t>(c.b * 255) << 8) | static_cast<uint32_t>(c.a * 255);
        // Indexing inserts an empty pointer for a new key, and the next line fills it in through
        // the reference. The cache belongs to this builder, so two maps never share a material
        // through it.
        auto& material = materials_[key];
        if (!material) material = engine::Material::Create(root_->name() + " material", c);
        return material;
    }

    GameObject* root_;
    std::map<uint32_t, std::shared_ptr<engine::Material>> materials_;
};

Color Hex(unsigned rgb) { return Color::FromHex(rgb); }

// --- themes -----------------------------------------------------------------------

void Tree(MapBuilder& b, const Vector3& at, float scale, const Color& crown) {
    // The parts hang on a group at the tree's foot, and their heights and sizes all grow with the
    // same scale, so a large tree keeps its proportions.
    GameObject* g = b.Group("Tree", at);
    b.Piece(g, "Trunk", PrimitiveType::Cylinder, {0, 0.6f * scale, 0}, {0.35f * scale, 0.6f * scale, 0.35f * scale},
            Hex(0x6B4423));
    b.Piece(g, "Crown", PrimitiveType::Sphere, {0, 1.6f * scale, 0}, Vector3(1.5f * scale), crown);
}

void Meadow(MapBuilder& b, Scatter& s) {
    // i % 3 is zero for 0, 3 .. 15, so 6 of the 16 crowns get the second green and 10 the first.
    for (int i = 0; i < 16; ++i) Tree(b, s.AroundArena(), s.Range(0.8f, 1.4f), i % 3 ? Hex(0x2F7D32) : Hex(0x3E9B40));
    for (int i = 0; i < 14; ++i) {
        const Vector3 at = s.AroundArena();
        b.Piece(b.root(), "Bush", PrimitiveType::Sphere, at + Vector3(0, 0.25f, 0), {0.9f, 0.55f, 0.9f}, Hex(0x3B8C2E));
    }
    const Color petals[] = {Hex(0xF2E94E), Hex(0xF25C8A), Hex(0xFFFFFF)};
    for (int i = 0; i < 24; ++i) {
        const Vector3 at = s.AroundArena();
        // The three petal colours take turns, 8 flowers each.
        b.Piece(b.root(), "Flower", PrimitiveType::Sphere, at + Vector3(0, 0.12f, 0), Vector3(0.22f), petals[i % 3]);
    }
    // A fence along the far end of the arena.
    GameObject* fence = b.Group("Fence", {0, 0, kArenaFar + 0.8f});
    for (int i = -5; i <= 5; ++i)
        b.Piece(fence, "Post", PrimitiveType::Box, {static_cast<float>(i) * 1.0f, 0.4f, 0}, {0.12f, 0.8f, 0.12f},
                Hex(0x8D6E4A));
    // The outer posts are centred at -5 and 5, so a rail of 10.2 reaches slightly past both.
    b.Piece(fence, "Rail", PrimitiveType::Box, {0, 0.55f, 0}, {10.2f, 0.08f, 0.06f}, Hex(0x8D6E4A));
}

void Desert(MapBuilder& b, Scatter& s) {
    for (int i = 0; i < 14; ++i) {
        GameObject* g = b.Group("Cactus", s.AroundArena());
        // Drawn once and kept, because the stem and both arms derive their heights from it.
        const float h = s.Range(0.9f, 1.6f);
        const Color green = Hex(0x4E8F3A);
        b.Piece(g, "Stem", PrimitiveType::Capsule, {0, h, 0}, {0.45f, h * 0.5f, 0.45f}, green);
        b.Piece(g, "ArmL", PrimitiveType::Capsule, {-0.35f, h * 1.1f, 0}, {0.22f, 0.25f, 0.22f}, green);
        b.Piece(g, "ArmR", PrimitiveType::Capsule, {0.35f, h * 0.8f, 0}, {0.22f, 0.2f, 0.22f}, green);
    }
    for (int i = 0; i < 9; ++i) {
        // A dune is up to 4.5 wide and so reaches 2.25 from its centre; the clearance of 2.3 keeps
        // it off the arena. Raising the size range means raising the clearance too. The place is
        // drawn in a statement of its own, ahead of the two size draws.
        const Vector3 at = s.AroundArena(2.3f);
        b.Piece(b.root(), "Dune", PrimitiveType::Sphere, at, {s.Range(2.5f, 4.5f), 1.2f, s.Range(2, 3.5f)},
                Hex(0xE6C27A));
    }
    for (int i = 0; i < 10; ++i) {
        const Vector3 at = s.AroundArena();
        b.Piece(b.root(), "Rock", PrimitiveType::Box, at + Vector3(0, 0.2f, 0), Vector3(s.Range(0.3f, 0.7f)),
                Hex(0xA47C48));
    }
    // Stepped ruins at the far end.
    GameObject* ruin = b.Group("SteppedRuin", {-6.5f, 0, 12.5f});
    for (int step = 0; step < 4; ++step) {
        // The widths shrink 4.0, 3.1, 2.2, 1.3 while the centres rise by 0.7, the height of a
        // step, so each block rests on the one below.
        const float w = 4.0f - static_cast<float>(step) * 0.9f;
        b.Piece(ruin, "Step", PrimitiveType::Box, {0, 0.35f + static_cast<float>(step) * 0.7f, 0}, {w, 0.7f, w},
                Hex(0xC9A066));
    }
}

void Snow(MapBuilder& b, Scatter& s) {
    for (int i = 0; i < 16; ++i) {
        GameObject* g = b.Group("Pine", s.AroundArena());
        const float k = s.Range(0.8f, 1.4f);
        b.Piece(g, "Trunk", PrimitiveType::Cylinder, {0, 0.3f * k, 0}, {0.25f * k, 0.3f * k, 0.25f * k}, Hex(0x5A3D26));
        // The layers are 0.55 apart but 0.9 high, so neighbours overlap by 0.35 and leave no gap
        // in the crown. Widths go 1.4, 1.05, 0.7, all multiplied by k.
        for (int layer = 0; layer < 3; ++layer)
            b.Piece(
                g, "Needles", PrimitiveType::Cone, {0, (0.9f + static_cast<float>(layer) * 0.55f) * k, 0},
                Vector3(1.4f - static_cast<float>(layer) * 0.35f, 0.9f, 1.4f - static_cast<float>(layer) * 0.35f) * k,
                Hex(0x24593F));
        b.Piece(g, "Snowcap", PrimitiveType::Cone, {0, 2.25f * k, 0}, Vector3(0.45f, 0.35f, 0.45f) * k, Hex(0xF4F8FC));
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* g = b.Group("Snowman", s.AroundArena());
        b.Piece(g, "Base", PrimitiveType::Sphere, {0, 0.4f, 0}, Vector3(0.8f), Hex(0xFFFFFF));
        b.Piece(g, "Body", PrimitiveType::Sphere, {0, 1.0f, 0}, Vector3(0.6f), Hex(0xFFFFFF));
        b.Piece(g, "Head", PrimitiveType::Sphere, {0, 1.45f, 0}, Vector3(0.42f), Hex(0xFFFFFF));
        b.Piece(g, "Nose", PrimitiveType::Cone, {0, 1.45f, -0.25f}, {0.08f, 0.25f, 0.08f}, Hex(0xF28C28));
    }
    for (int i = 0; i < 10; ++i) {
        const Vector3 at = s.AroundArena();
        const float k = s.Range(0.5f, 1.2f);
        // Raising a cube by half its edge puts its underside on the ground, whatever size was
        // drawn.
        b.Piece(b.root(), "IceBlock", PrimitiveType::Box, at + Vector3(0, k * 0.5f, 0), Vector3(k), Hex(0xA7D3F0));
    }
}

void Volcano(MapBuilder& b, Scatter& s) {
    // The cone is 9 wide, so from z 13 it reaches back to 8.5, half a unit beyond the arena's far
    // edge. A wider cone has to move further out.
    GameObject* volcano = b.Group("Volcano", {5, 0, 13});
    b.Piece(volcano, "Cone", PrimitiveType::Cone, {0, 3, 0}, {9, 6, 9}, Hex(0x3B2A26));
    // The glowing disc lies just below the cone's tip at height 6 and is wider than the cone
    // there, so it hides the point.
    b.Piece(volcano, "Crater", PrimitiveType::Cylinder, {0, 5.9f, 0}, {1.6f, 0.1f, 1.6f}, Hex(0xFF6A1A));
    for (int i = 0; i < 3; ++i)
        b.Piece(volcano, "Smoke", PrimitiveType::Sphere,
                {0.4f * static_cast<float>(i), 6.8f + static_cast<float>(i) * 0.9f, 0},
                Vector3(1.2f + static_cast<float>(i) * 0.4f), Hex(0x6E6360));
    for (int i = 0; i < 8; ++i) {
        // Half of the largest pool width, 2.4, is 1.2, which fits the clearance of 1.3.
        const Vector3 at = s.AroundArena(1.3f);
        b.Piece(b.root(), "LavaPool", PrimitiveType::Cylinder, at + Vector3(0, 0.02f, 0),
                {s.Range(1.2f, 2.4f), 0.02f, s.Range(1, 2)}, Hex(0xFF5A0A));
    }
    for (int i = 0; i < 18; ++i) {
        const Vector3 at = s.AroundArena();
        const float k = s.Range(0.4f, 1.1f);
        b.Piece(b.root(), "BlackRock", PrimitiveType::Box, at + Vector3(0, k * 0.4f, 0), {k, k * 0.8f, k * 1.2f},
                Hex(0x221A18));
    }
}

void Swamp(MapBuilder& b, Scatter& s) {
    for (int i = 0; i < 12; ++i) {
        // The widest canopy is 2.4 * 1.6 = 3.84 across and reaches 1.92 from the trunk, hence a
        // clearance of 2.0 in place of the default.
        GameObject* g = b.Group("SwampTree", s.AroundArena(2.0f));
        const float k = s.Range(1.0f, 1.6f);
        b.Piece(g, "Trunk", PrimitiveType::Cylinder, {0, 0.9f * k, 0}, {0.5f * k, 0.9f * k, 0.5f * k}, Hex(0x4A3A2A));
        b.Piece(g, "Canopy", PrimitiveType::Sphere, {0, 2.1f * k, 0}, {2.4f * k, 1.1f * k, 2.4f * k}, Hex(0x2E4F2A));
    }
    for (int i = 0; i < 8; ++i) {
        // Pools grow to 3 across, so they need 1.5 and get 1.6.
        const Vector3 at = s.AroundArena(1.6f);
        b.Piece(b.root(), "Pool", PrimitiveType::Cylinder, at + Vector3(0, 0.02f, 0),
                {s.Range(1.5f, 3), 0.02f, s.Range(1.5f, 2.5f)}, Hex(0x3D5A4A));
    }
    for (int i = 0; i < 12; ++i) {
        GameObject* g = b.Group("Mushroom", s.AroundArena());
        b.Piece(g, "Stalk", PrimitiveType::Cylinder, {0, 0.2f, 0}, {0.12f, 0.2f, 0.12f}, Hex(0xEDE3C8));
        b.Piece(g, "Cap", PrimitiveType::Sphere, {0, 0.42f, 0}, {0.45f, 0.22f, 0.45f}, Hex(0xC62828));
    }
}

void Ruins(MapBuilder& b, Scatter& s) {
    for (int i = 0; i < 12; ++i) {
        GameObject* g = b.Group("Pillar", s.AroundArena());
        const float h = s.Range(0.8f, 2.6f);
        b.Piece(g, "Base", PrimitiveType::Box, {0, 0.15f, 0}, {0.9f, 0.3f, 0.9f}, Hex(0x7B7592));
        // The shaft starts at 0.3, the top of the base, so half its length is added to that: for h
        // = 2 its centre is at 1.3.
        b.Piece(g, "Shaft", PrimitiveType::Cylinder, {0, 0.3f + h * 0.5f, 0}, {0.6f, h * 0.5f, 0.6f}, Hex(0x9690AE));
    }
    for (int i = 0; i < 10; ++i) {
        const Vector3 at = s.AroundArena();
        const float k = s.Range(0.4f, 1.0f);
        // The cone is 2 * k high and centred at k, so it stands on the ground.
        b.Piece(b.root(), "Crystal", PrimitiveType::Cone, at + Vector3(0, k, 0), {0.4f * k, 2 * k, 0.4f * k},
                Hex(0xB46CFF));
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* g = b.Group("Lantern", s.AroundArena());
        b.Piece(g, "Pole", PrimitiveType::Cylinder, {0, 0.8f, 0}, {0.08f, 0.8f, 0.08f}, Hex(0x2B2633));
        b.Piece(g, "Light", PrimitiveType::Sphere, {0, 1.7f, 0}, Vector3(0.35f), Hex(0xFFE08A));
    }
    for (int i = 0; i < 12; ++i) {
        const Vector3 at = s.AroundArena();
        b.Piece(b.root(), "Stone", PrimitiveType::Box, at + Vector3(0, 0.15f, 0),
                {s.Range(0.3f, 0.8f), 0.3f, s.Range(0.3f, 0.8f)}, Hex(0x5E5873));
    }
}

using Theme = void (*)(MapBuilder&, Scatter&);

// The table is built on the first call and lives until the program ends, so iterators from it stay
// valid between calls. A new theme needs an entry here with a seed; reusing a seed would repeat
// the same sequence of draws.
const std::map<std::string, std::pair<Theme, uint32_t>, std::less<>>& Themes() {
    static const std::map<std::string, std::pair<Theme, uint32_t>, std::less<>> themes{
        {"Meadow", {Meadow, 1}},   {"Desert", {Desert, 2}}, {"Snow", {Snow, 3}},
        {"Volcano", {Volcano, 4}}, {"Swamp", {Swamp, 5}},   {"Ruins", {Ruins, 6}},
    };
    return themes;
}

// Keeps a missing colour apart from a bad one. A missing key gives the fallback, while a value
// that is not text gives no colour at all, so the caller can refuse the map and not quietly show a
// default.
std::optional<Color> ColorMember(const nlohmann::json& data, const char* key, Color fallback) {
    const auto it = data.find(key);
    if (it == data.end()) return fallback;
    return it->is_string() ? Puzzle::MapData::ParseColor(it->get<std::string>()) : std::nullopt;
}

}  // namespace

GameObject* BuildMapTemplate(const nlohmann::json& data, std::string_view path) {
    const auto theme = data.find("theme");
    // find() on JSON that is not an object gives end(), so such data ends in the same error as a
    // missing or unknown theme.
    const auto found =
        theme != data.end() && theme->is_string() ? Themes().find(theme->get<std::string>()) : Themes().end();
    if (found == Themes().end()) {
        engine::Debug::LogError("Map template " + std::string(path) + ": \"theme\" names no known theme");
        return nullptr;
    }
    const auto ground = ColorMember(data, "ground", Hex(0x5DA347));
    const auto arena = ColorMember(data, "arena", Hex(0x6DB356));
    if (!ground || !arena) {
        engine::Debug::LogError("Map template " + std::string(path) + ": colours must read like \"#RRGGBB\"");
        return nullptr;
    }

    // "Map/Models/Map1" names the root "Map1"; a path without a slash is used whole. The root is
    // created only after the checks above, so rejected data leaves no object behind.
    const size_t slash = path.find_last_of('/');
    GameObject* root =
        GameObject::CreateTemplate(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    MapBuilder b(root);
    b.Piece(root, "Ground", PrimitiveType::Plane, {0, -0.02f, 0}, {2.4f, 1, 3}, *ground);
    // The strip is centred at z (-7 + 8) / 2 = 0.5 and measures 9 by 16, half a unit more than the
    // arena on each side. Its top is at height 0, above the ground plane at -0.02, so the two
    // surfaces do not flicker through each other.
    b.Piece(root, "Arena", PrimitiveType::Box, {0, -0.01f, (kArenaNear + kArenaFar) / 2},
            {kArenaHalfWidth * 2 + 1, 0.02f, kArenaFar - kArenaNear + 1}, *arena);
    // The seed comes from the theme and not from the path, so two maps with one theme share their
    // layout and differ only in ground and arena colours.
    Scatter scatter(found->second.second);
    found->second.first(b, scatter);
    return root;
}

void RegisterMapTemplates() { engine::TemplateRegistry::RegisterBuilder("Map", BuildMapTemplate); }

Puzzle::EnvironmentManager* BuildEnvironmentManager() {
    // Makes a new object on every call without looking for an existing one.
    GameObject* go = GameObject::Create("EnvironmentManager");
    return go->AddComponent<Puzzle::EnvironmentManager>();
}

}  // namespace Scenes

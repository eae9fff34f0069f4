#pragma once
// Physics layers by name. Layers 0..31; a mask has bit `layer` set for each layer it
// selects. Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI". User layers 8..31 are named by the game at start-up (per engine).
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;
    static constexpr int kEverything = -1;  // all layers (~0)
    static constexpr int kNothing = 0;
    // Every layer but "Ignore Raycast": what ray casts test unless told otherwise.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(std::span<const std::string> names);

    // Names user layer `layer` (8..31). Returns false (and logs) for a built-in or
    // out-of-range layer, or a name another layer already has.
    static bool SetLayerName(int layer, std::string_view name);
    // The layer already called `name`, else names the first free user layer; -1 when full.
    static int AddLayer(std::string_view name);

    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }

    int value = 0;
};

}  // namespace engine

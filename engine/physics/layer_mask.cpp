/*
 * Translates between layer names and layer numbers or masks, and lets the game name the user
 * layers. The names live in an engine service, so each engine has its own table, and a constant
 * built-in table answers lookups when no engine is current. Both naming methods look a name up
 * before writing it, which keeps a non-empty name on one layer.
 */
#include "engine/physics/layer_mask.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The layer names of one engine: the built-in ones plus what the game has named.
struct LayerNames final : EngineService {
    // An empty string marks an unnamed layer. The elements past "UI" start empty, so 3 and 6 to 31
    // are unnamed.
    std::array<std::string, LayerMask::kLayerCount> names{"Default", "TransparentFX", "Ignore Raycast",
                                                          "",        "Water",         "UI"};
};

const std::array<std::string, LayerMask::kLayerCount>& Names() {
    static const LayerNames builtIn;
    return Engine::HasCurrent() ? Engine::Current().Service<LayerNames>().names : builtIn.names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match layer 3, the first unnamed one.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that the shift for layer 31 is well defined. "Water" and "UI" give 16 | 32 =
    // 48.
    unsigned mask = 0;
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

int LayerMask::GetMask(std::span<const std::string> names) {
    unsigned mask = 0;
    for (const std::string& n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < kFirstUserLayer || layer >= kLayerCount) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is not a user layer (8..31)");
        return false;
    }
    if (!Engine::HasCurrent()) return false;
    auto& names = Engine::Current().Service<LayerNames>().names;
    // An empty name yields -1 and passes, which clears the layer's name and frees it for AddLayer.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Debug::LogError("LayerMask.SetLayerName: the name '" + std::string(name) + "' already belongs to layer " +
                        std::to_string(existing));
        return false;
    }
    names[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int LayerMask::AddLayer(std::string_view name) {
    if (name.empty() || !Engine::HasCurrent()) return -1;
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Engine::Current().Service<LayerNames>().names;
    // Starting at 8 keeps the unnamed layers 3, 6 and 7 from being handed out.
    for (int i = kFirstUserLayer; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)].empty()) {
            names[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    Debug::LogError("LayerMask.AddLayer: no free user layer for '" + std::string(name) + "'");
    return -1;
}

}  // namespace engine

#pragma once
// The id of a parameter or property name (FNV-1a, 32 bits): the same on every run and
// platform, so ids can be computed once into statics and compared cheaply.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine

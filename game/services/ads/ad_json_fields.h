#pragma once
// Tolerant readers of authored JSON values, shared by the settings and the ad order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/resources.h"

namespace ZeoMobileAds::json_fields {

using engine::Json;

// Authored values are read tolerantly: a missing key or a value of another kind keeps
// the default, so one bad field does not cost the whole asset.
// Numbers beyond int hold at its limits; a number that is no finite value keeps the
// default (converting such a double to int is undefined).
inline int IntField(const Json& j, const char* key, int fallback = 0) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (it->is_number_unsigned()) return it->get<uint64_t>() > static_cast<uint64_t>(kMax) ? kMax : it->get<int>();
    if (it->is_number_integer()) return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), kMin, kMax));
    if (it->is_number_float()) {
        const double d = it->get<double>();
        if (!std::isfinite(d)) return fallback;
        return static_cast<int>(std::clamp<double>(d, kMin, kMax));
    }
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return fallback;
}

// A number beyond float's range keeps the default rather than becoming infinite.
inline float FloatField(const Json& j, const char* key, float fallback = 0) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    const double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return fallback;
    return static_cast<float>(d);
}

inline bool BoolField(const Json& j, const char* key, bool fallback = false) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return fallback;
}

inline std::string StringField(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline const Json& ObjectField(const Json& j, const char* key) {
    static const Json empty = Json::object();
    const auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

template <class F>
void ForEachObject(const Json& j, const char* key, F&& f) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const Json& item : *it)
        if (item.is_object()) f(item);
}

}  // namespace ZeoMobileAds::json_fields

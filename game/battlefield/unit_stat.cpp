/*
 * Turns attack numbers into timing and damage per hit, and moves stat records to and from JSON.
 * LoadList passes each array element to FromJson, which reads field by field through Read and
 * hands back either a full record or the first error. Position in the list is the unit's level,
 * and that decides how a bad record is handled.
 */
#include "game/battlefield/unit_stat.h"

#include <limits>

#include <fmt/format.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace Puzzle::Data {

float UnitStat::AttackCooldown() const {
    const float cyclesPerSecond = attackRate * static_cast<float>(hitCount);
    // A unit that cannot attack waits forever rather than dividing by zero.
    if (!(cyclesPerSecond > 0)) return std::numeric_limits<float>::infinity();
    return 1.0f / cyclesPerSecond;
}

// The remainder is lost: damage 10 over 3 hits gives 3 per hit, 9 for the whole cycle.
int UnitStat::DamagePerHit() const { return hitCount == 0 ? 0 : damage / hitCount; }

namespace {

template <class T>
bool Read(const nlohmann::json& json, const char* key, T& out, std::string& error) {
    auto it = json.find(key);
    // A missing key counts as success and leaves the caller's default in place.
    if (it == json.end()) return true;
    if constexpr (std::is_integral_v<T>) {
        // A number written with a fraction part, even 2.0, is refused for whole-number fields.
        if (!it->is_number_integer()) {
            error = fmt::format("\"{}\" expects a whole number", key);
            return false;
        }
        // Read wide first, so that 3000000000 is reported as out of range instead of wrapping in
        // an int.
        const auto v = it->get<int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
            error = fmt::format("\"{}\" is out of range", key);
            return false;
        }
        out = static_cast<T>(v);
    } else {
        if (!it->is_number()) {
            error = fmt::format("\"{}\" expects a number", key);
            return false;
        }
        out = it->get<T>();
    }
    return true;
}

}  // namespace

engine::Result<UnitStat> UnitStat::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return engine::Error{"a unit stat is a JSON object"};
    UnitStat stat;
    std::string error;
    // The chain stops at the first bad field, so the error names just that one.
    if (!Read(json, "health", stat.health, error) || !Read(json, "damage", stat.damage, error) ||
        !Read(json, "attackRange", stat.attackRange, error) || !Read(json, "attackRate", stat.attackRate, error) ||
        !Read(json, "speed", stat.speed, error) || !Read(json, "hitCount", stat.hitCount, error))
        return engine::Error{error};
    return stat;
}

nlohmann::json UnitStat::ToJson() const {
    return {{"health", health},         {"damage", damage}, {"attackRange", attackRange},
            {"attackRate", attackRate}, {"speed", speed},   {"hitCount", hitCount}};
}

std::vector<UnitStat> UnitStat::LoadList(std::string_view path) {
    std::vector<UnitStat> list;
    auto json = engine::Resources::Load(path);
    if (!json) return list;  // Resources has logged why
    if (!json->is_array()) {
        engine::Debug::LogError(fmt::format("Unit stats '{}': expected an array of records", path));
        return list;
    }
    for (size_t i = 0; i < json->size(); ++i) {
        auto stat = FromJson((*json)[i]);
        if (!stat) {
            // Later records would shift to the wrong level, so the list stops here.
            engine::Debug::LogError(fmt::format("Unit stats '{}' [{}]: {}", path, i, stat.error()));
            break;
        }
        list.push_back(*stat);
    }
    return list;
}

}  // namespace Puzzle::Data

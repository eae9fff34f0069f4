#pragma once
// The fighting numbers of one race and level: a plain record that the unit catalogue
// holds one of per race and level, and that every unit carries a copy of.
//
// A unit keeps its own copy, so what the battle controller writes into a boss's record
// (health, damage and attack rate from the boss table) stays with that one boss.
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace Puzzle::Data {

struct UnitStat {
    int health = 0;            // starting and maximum health
    int damage = 0;            // damage of one attack cycle
    float attackRange = 1.5f;  // half the depth of a melee unit's range box, and its look-ahead ray
    float attackRate = 1;      // attack cycles per second
    float speed = 1;           // walking speed (world units per second) and turning factor
    int hitCount = 1;          // hits per attack cycle; the cycle's damage is split among them

    // Seconds between two attack starts: 1 / (attackRate × hitCount).
    float AttackCooldown() const;
    // Health taken by one hit: damage / hitCount, truncated toward zero; 0 when hitCount is 0.
    int DamagePerHit() const;

    // Reads { "health": ..., "damage": ..., ... }; missing keys keep their defaults.
    static engine::Result<UnitStat> FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
    // A JSON array of records under the content root ("Units/MeleeStat"), index = level.
    // Logs and returns an empty list when the asset is missing or malformed.
    static std::vector<UnitStat> LoadList(std::string_view path);

    friend bool operator==(const UnitStat&, const UnitStat&) = default;
};

}  // namespace Puzzle::Data

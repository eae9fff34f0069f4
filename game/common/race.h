#pragma once
// The two sides and the kinds of units. Stored as numbers in records and tables.
namespace Puzzle::Entity {

// Records, buttons and sounds call Melee units "beast" and Ranger units "human".
enum class Race : int { Ranger = 0, Melee = 1, Boss = 2 };

enum class Team : int { Player = 0, Enemy = 1 };

inline const char* TeamTag(Team team) { return team == Team::Player ? "Player" : "Enemy"; }

}  // namespace Puzzle::Entity

namespace Puzzle {

// The race as the analytics events name it: "Melee", "Ranger" (and "Boss").
inline const char* RaceName(Entity::Race race) {
    switch (race) {
        case Entity::Race::Melee: return "Melee";
        case Entity::Race::Ranger: return "Ranger";
        case Entity::Race::Boss: return "Boss";
    }
    return "Unknown";
}

}  // namespace Puzzle

/*
 * Builds a marker name from race and level; a race other than Melee or Ranger is written as
 * "Boss", so level 2 gives "Boss-2".
 */
#include "game/battlefield/enemy_place_holder.h"

namespace Puzzle {

std::string EnemyPlaceHolder::MarkerName(const UnitEntity& entity) {
    const char* race = entity.race == Entity::Race::Melee    ? "Melee"
                       : entity.race == Entity::Race::Ranger ? "Ranger"
                                                             : "Boss";
    return std::string(race) + "-" + std::to_string(entity.level);
}

void EnemyPlaceHolder::Rename() { gameObject()->SetName(MarkerName(entity)); }

}  // namespace Puzzle

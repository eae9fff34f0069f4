/*
 * Borrows the enemy marker's naming function, so both kinds follow one scheme.
 */
#include "game/battlefield/player_place_holder.h"

#include "game/battlefield/enemy_place_holder.h"

namespace Puzzle {

void PlayerPlaceHolder::Rename() { gameObject()->SetName(EnemyPlaceHolder::MarkerName(entity)); }

}  // namespace Puzzle

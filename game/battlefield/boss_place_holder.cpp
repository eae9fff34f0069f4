/*
 * Names the marker after the boss id it carries.
 */
#include "game/battlefield/boss_place_holder.h"

namespace Puzzle {

void BossPlaceHolder::Rename() { gameObject()->SetName(MarkerName(boss)); }

}  // namespace Puzzle

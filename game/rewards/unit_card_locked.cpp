/*
 * Sets the picture from the unit; an empty avatar name keeps the current one.
 */
#include "game/rewards/unit_card_locked.h"

namespace Components {

void UnitCardLocked::Init(const Puzzle::Unit& unit) {
    if (avatar && !unit.avatar.empty()) avatar->SetSprite(unit.avatar);
}

void UnitCardLocked::RemapReferences(const engine::CloneMap& map) { map.Remap(avatar); }

}  // namespace Components

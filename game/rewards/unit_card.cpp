/*
 * Fills a card from a unit and its stat record, with health and damage written through
 * FormatMoney. Each widget is optional, and a unit without an avatar name leaves the card's
 * current picture in place.
 */
#include "game/rewards/unit_card.h"

#include "game/common/my_func.h"

namespace Components {

void UnitCard::Init(const Puzzle::Unit& unit, const Puzzle::Data::UnitStat* unitStat) {
    if (unitName) unitName->SetText(unit.unitName);
    if (unitStat) {
        if (unitHealth) unitHealth->SetText(Puzzle::MyFunc::FormatMoney(unitStat->health));
        if (unitDmg) unitDmg->SetText(Puzzle::MyFunc::FormatMoney(unitStat->damage));
    }
    if (avatar && !unit.avatar.empty()) avatar->SetSprite(unit.avatar);
}

void UnitCard::RemapReferences(const engine::CloneMap& map) {
    map.Remap(unitName);
    map.Remap(unitHealth);
    map.Remap(unitDmg);
    map.Remap(avatar);
}

}  // namespace Components

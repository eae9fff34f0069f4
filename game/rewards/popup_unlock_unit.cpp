/*
 * Fills the card of a newly reached unit level and opens it. ShowFor is the way in for callers
 * that know only level and race: it finds the shared popup and the unit catalogue, then passes the
 * template and its stat record to Show. Show fills the fields first and opens the popup last.
 */
#include "game/rewards/popup_unlock_unit.h"

#include "engine/core/log.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/my_func.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"

namespace Controllers {

using Puzzle::Entity::Race;

void PopupUnlockUnit::Show(const Puzzle::Unit* unit, const Puzzle::Data::UnitStat* stat) {
    if (!unit) {
        engine::Debug::LogWarning("PopupUnlockUnit: no unit template to show");
        return;
    }
    if (title) {
        if (unit->race == Race::Ranger) title->SetText(NEW_RANGER);
        if (unit->race == Race::Melee) title->SetText(NEW_MELEE);
    }
    if (unitAvatar && !unit->avatar.empty()) unitAvatar->SetSprite(unit->avatar);
    if (unitName) unitName->SetText(unit->unitName);
    // The stat record is optional: without it the card still opens, with the damage and health
    // texts left as they were.
    if (stat) {
        if (unitDamage) unitDamage->SetText(Puzzle::MyFunc::FormatMoney(stat->damage));
        if (unitHealth) unitHealth->SetText(Puzzle::MyFunc::FormatMoney(stat->health));
    }
    PopupFullScreen::Show();
}

void PopupUnlockUnit::ShowFor(int level, Race race) {
    PopupController* popups = IAppParts::FindPopups();
    // After the arrow, PopupUnlockUnit is the controller's member of that name, not this class.
    PopupUnlockUnit* popup = popups ? popups->PopupUnlockUnit.get() : nullptr;
    const Puzzle::UnitManager* units = Puzzle::UnitManager::Instance();
    // A level and race missing from the catalogue need no check here, since Show logs a null
    // template and opens nothing.
    if (popup && units) popup->Show(units->GetUnit(level, race), units->GetUnitStat(level, race));
}

void PopupUnlockUnit::RemapReferences(const engine::CloneMap& map) {
    PopupFullScreen::RemapReferences(map);
    map.Remap(title);
    map.Remap(unitName);
    map.Remap(unitDamage);
    map.Remap(unitHealth);
    map.Remap(unitAvatar);
}

}  // namespace Controllers

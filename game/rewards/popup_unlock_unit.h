#pragma once
// The card of a unit level reached for the first time, full screen: "New Melee" or
// "New Ranger", the unit's picture and name, its damage and health. The battle
// controller opens it at the end of the first-unlock presentation.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_stat.h"
#include "game/shell/popup_full_screen.h"

namespace Controllers {

class PopupUnlockUnit final : public engine::ComponentOf<PopupUnlockUnit, PopupFullScreen> {
public:
    static constexpr const char* NEW_MELEE = "New Melee";
    static constexpr const char* NEW_RANGER = "New Ranger";

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> unitName;
    engine::Ref<engine::ui::Text> unitDamage;
    engine::Ref<engine::ui::Text> unitHealth;
    engine::Ref<engine::ui::Image> unitAvatar;

    using PopupFullScreen::Show;
    // Fills the card from a catalogue template and its stat record, then opens it. The
    // title stays as it was for a race other than Melee and Ranger; without a template
    // nothing opens (logged).
    void Show(const Puzzle::Unit* unit, const Puzzle::Data::UnitStat* stat);
    // The main controller's card for the catalogue's template and stat of (level, race);
    // nothing without a main controller.
    static void ShowFor(int level, Puzzle::Entity::Race race);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers

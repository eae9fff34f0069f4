#pragma once
// The free unit: every few levels, or after a run of defeats (the level scene manager
// decides when), the player picks a level-0 Melee or Ranger unit for nothing. It needs
// no video; the unit counts as obtained and raises that race's price like a purchase.
//
// It opens only in the arranging phase of a level scene with room on the grid. Claim
// stays disabled until a race is picked (Melee is the choice in memory). A claimed unit
// records the level in SaveGameData.lastFreeUnitLevel, so that level stops offering
// it; one that cannot be placed shows "Can't receive free unit" and records nothing.
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/common/race.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupFreeUnit final : public engine::ComponentOf<PopupFreeUnit, PopupBase> {
public:
    engine::Ref<engine::ui::Button> meleeUnit;
    engine::Ref<engine::ui::Button> rangerUnit;
    engine::Ref<engine::GameObject> meleeSelectedFrame;
    engine::Ref<engine::GameObject> rangerSelectedFrame;
    engine::Ref<engine::ui::Button> claimButton;
    Puzzle::Entity::Race _selected = Puzzle::Entity::Race::Melee;

    // Opens the choice when a battle controller is arranging and the grid has room.
    void Show() override;
    void SelectMelee();
    void SelectRanger();
    void Claim();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Select(Puzzle::Entity::Race race);
};

}  // namespace Controllers

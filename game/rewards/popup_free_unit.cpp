/*
 * Runs the free unit choice from opening to placement. Show opens the popup only over a battle
 * controller that is ready, unsettled and not playing, with room on its grid. A pick goes through
 * Select, which lights one frame, stores the race in _selected and enables the claim button; Claim
 * then reads _selected and asks the battle controller for a level-0 unit. The controller is looked
 * up again in Claim instead of being kept from Show, so both steps work on the scene's current
 * one.
 */
#include "game/rewards/popup_free_unit.h"

#include <string>

#include "engine/core/log.h"
#include "game/battle/game_controller.h"
#include "game/common/race.h"
#include "game/common/set_active.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/services/game_services.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"

namespace Controllers {

using Puzzle::Entity::Race;

namespace {

// The battle controller of the current level scene, or none.
Puzzle::GameController* BattleController() {
    // The scene-wide search is only a fallback, and it too may find none, so callers test the
    // result for null.
    if (Puzzle::GameController* battle = IAppParts::FindBattle()) return battle;
    return engine::FindObjectOfType<Puzzle::GameController>();
}

}  // namespace

void PopupFreeUnit::Start() {
    PopupBase::Start();
    if (meleeUnit) meleeUnit->onClick.Add([this] { SelectMelee(); });
    if (rangerUnit) rangerUnit->onClick.Add([this] { SelectRanger(); });
    if (claimButton) claimButton->onClick.Add([this] { Claim(); });
}

void PopupFreeUnit::Show() {
    Puzzle::GameServices::Current().Event("free_unit_show", {});
    Puzzle::GameController* game = BattleController();
    if (game)
        engine::Debug::Log(std::string("=== Game Controller Is Playing? ") + (game->IsPlaying() ? "True" : "False"));
    // A controller still building its teams has no grid to read yet; one that has
    // settled its battle takes no more units.
    if (!game || !game->isReady() || game->isSettled() || game->IsPlaying()) return;
    if (!game->field || game->field->IsFull()) return;
    PopupBase::Show();
    // Each opening starts over: the race picked last time must not leave its frame lit or the
    // claim button enabled.
    _selected = Race::Melee;
    Puzzle::SetActive(meleeSelectedFrame, false);
    Puzzle::SetActive(rangerSelectedFrame, false);
    if (claimButton) claimButton->SetInteractable(false);
}

void PopupFreeUnit::SelectMelee() {
    Select(Race::Melee);
    Puzzle::GameServices::Current().Event("free_unit_click", {{"unit_name", "melee"}, {"cost", "ads"}});
}

void PopupFreeUnit::SelectRanger() {
    Select(Race::Ranger);
    Puzzle::GameServices::Current().Event("free_unit_click", {{"unit_name", "ranger"}, {"cost", "ads"}});
}

// Both frames are set from the same argument, so picking Ranger after Melee switches the Melee
// frame off in the same call.
void PopupFreeUnit::Select(Race race) {
    Puzzle::SetActive(meleeSelectedFrame, race == Race::Melee);
    Puzzle::SetActive(rangerSelectedFrame, race == Race::Ranger);
    _selected = race;
    if (claimButton) claimButton->SetInteractable(true);
}

void PopupFreeUnit::Claim() {
    Puzzle::GameServices::Current().Event("free_unit_click",
                                          {{"unit_name", Puzzle::RaceName(_selected)}, {"cost", "ads"}});
    Puzzle::GameController* game = BattleController();
    bool placed = false;
    // The unit and the level it was claimed at in one write.
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::FreeUnit, [&](auto& records) {
        // The battle may have started since Show, so the state is tested again before the grid is
        // touched; `placed` stays false when there is no controller or TryBuyUnit refuses.
        placed = game && !game->IsPlaying() && game->TryBuyUnit(0, _selected);
        if (placed) records.SaveGameData.lastFreeUnitLevel = records.UserData.CurrentLevel();
    });
    // The popup closes whether or not the unit was placed, and before the alert, which then opens
    // on its own.
    Hide();
    if (placed) return;
    if (IPopupHost* host = PopupHost()) host->ShowAlert(PopupAlert::CANT_RECEIVE_FREE_UNIT);
}

void PopupFreeUnit::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(meleeUnit);
    map.Remap(rangerUnit);
    map.Remap(meleeSelectedFrame);
    map.Remap(rangerSelectedFrame);
    map.Remap(claimButton);
}

}  // namespace Controllers

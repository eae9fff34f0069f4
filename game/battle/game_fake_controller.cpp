/*
 * Runs the demonstration battle from its placeholders to its outcome. Start wires the Fight button
 * and has BuildTeams run once the unit catalogue is loaded; BuildTeams creates the units and puts
 * the player's on the grid. Fight waits for _teamsBuilt, locks the grid and passes the units to
 * the battle through JoinBattle. The end is a delayed popup or a reload of the scene. Grid changes
 * are kept in _demoUnits, but CreateUnit does add new levels to the player's unlocked lists.
 */
#include "game/battle/game_fake_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/pool/pool_manager.h"
#include "game/battle/level_base.h"
#include "game/battlefield/enemy_place_holder.h"
#include "game/battlefield/player_place_holder.h"
#include "game/data/records/data_manager.h"
#include "engine/tween/tweens.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_unlock_unit.h"
#include "game/rewards/popup_victory.h"
#include "game/rewards/reward_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Race;
using Entity::Team;

namespace {

Data::DataManager& Records() { return Data::DataManager::Instance(); }

}  // namespace

void GameFakeController::Awake() {
    FindMainController();
    // The grid gets its controller in Awake, so the link stands before Start places the first
    // unit.
    if (FieldFake* grid = field.get()) grid->gameController = this;
}

void GameFakeController::Start() {
    if (engine::ui::Button* button = fightButton.get()) {
        // The button holds a reference, not the bare controller, so a click after the controller
        // is gone does nothing.
        const engine::Ref<GameFakeController> self(this);
        button->onClick.Add([self] {
            if (GameFakeController* controller = self.get()) controller->Fight();
        });
    }
    if (CatalogueLoaded()) BuildTeams();
    else StartCoroutine(BuildWhenLoaded());
}

engine::Routine GameFakeController::BuildWhenLoaded() {
    // Resumes once CatalogueLoaded returns true; units are made from catalogue templates, so
    // building earlier would give none.
    co_await engine::WaitUntil(CatalogueLoaded);
    BuildTeams();
}

void GameFakeController::BuildTeams() {
    engine::GameObject* root = unitsRoot.get();
    // Both lists are made even without a unitsRoot, because Fight and CreateUnit use them without
    // a null check.
    _enemyTeam = std::make_shared<UnitList>();
    _playerTeam = std::make_shared<UnitList>();
    if (root) {
        const auto enemies = root->GetComponentsInChildren<EnemyPlaceHolder>();
        const auto players = root->GetComponentsInChildren<PlayerPlaceHolder>();
        for (EnemyPlaceHolder* marker : enemies)
            CreateUnit(marker->entity.level, marker->entity.race, marker->transform().position(),
                       marker->transform().localScale(), Team::Enemy);
        for (PlayerPlaceHolder* marker : players) {
            Unit* unit = CreateUnit(marker->entity.level, marker->entity.race, marker->transform().position(),
                                    marker->transform().localScale(), Team::Player);
            // Only player units take a cell; enemies stay where their marker stood. A marker
            // without a template gives no unit and is passed over.
            if (unit && field) field->PlaceUnit(unit);
        }
    }
    // Set last, since it is what lets Fight go ahead. An empty scene counts as built too.
    _teamsBuilt = true;
}

Unit* GameFakeController::CreateUnit(int level, Race race, engine::Vector3 position, engine::Vector3 /*scale*/,
                                     Team team) {
    Unit* unit = SpawnUnit(level, race, position, team);
    if (!unit) return nullptr;
    unit->level = level;
    if (team == Team::Enemy) {
        unit->RequestAHealthbar(EnemyHealthBarManager.get());
        // Turns the enemy half round about the vertical axis, on top of its own rotation, so that
        // it faces the player's side.
        unit->transform().SetRotation(engine::math::Euler(0, 180, 0) * unit->transform().rotation());
        // Enemies join their list here; for player units this method adds nothing to _playerTeam.
        _enemyTeam->emplace_back(unit);
    } else {
        unit->RequestAHealthbar(PlayerHealthBarManager.get());
        // Unlocks are recorded only when a main controller exists, and only for the two races that
        // have a list.
        if (_isHasMainController && (race == Race::Melee || race == Race::Ranger)) {
            Data::SaveGameData& save = Records().SaveGameData;
            // A reference into the save data, so the push_back below changes the player's own
            // list.
            std::vector<int>& unlocked = race == Race::Melee ? save.beastUnlocked : save.humanUnlocked;
            // The level is added before its card opens, so two level 3 melee markers open one
            // card, not two.
            if (std::find(unlocked.begin(), unlocked.end(), level) == unlocked.end()) {
                unlocked.push_back(level);
                Controllers::PopupUnlockUnit::ShowFor(level, race);
            }
        }
    }
    if (LevelBase* levelBase = _levelBase.get(); levelBase && levelBase->createUnitEffect)
        engine::PoolManager::Instance().Spawn(levelBase->createUnitEffect.get(), position, engine::math::Identity());
    return unit;
}

void GameFakeController::Fight() {
    // Refuses a second press, a battle already settled, and a press before the teams stand.
    if (_isPlaying || _isSettled || !_teamsBuilt) return;
    if (Controllers::UIGameController* hud = Hud()) hud->SetUIOnFight();
    if (RewardController* lucky = LuckyReward()) lucky->Stop();
    if (engine::ui::Button* button = fightButton.get()) button->gameObject()->SetActive(false);
    // The grid is locked before the battle starts, so no unit can be dragged out of the fight.
    if (FieldFake* grid = field.get()) {
        grid->Hide();
        grid->SetEnabled(false);
    }
    // The teams are checked for emptiness only after this. With both sides empty the player's is
    // tested first, so the result is a defeat.
    JoinBattle();
    // Only a death settles a battle; a side with nobody to lose would fight forever.
    if (_playerTeam->empty()) HandleGameOver();
    else if (_enemyTeam->empty()) HandleVictory();
}

void GameFakeController::ShowResultLater(Outcome outcome) {
    const bool won = outcome == Outcome::Victory;
    const engine::Ref<GameFakeController> self(this);
    // The popups are looked up when the delay is over, not now; if the controller or its popups
    // are gone by then, nothing opens.
    engine::Tweens::DelayedCall(kPopupDelay, [self, won] {
        Controllers::PopupController* popups = self ? self->Popups() : nullptr;
        if (!popups) return;
        if (won) {
            if (Controllers::PopupVictory* popup = popups->PopupVictory.get()) popup->Show(false);
        } else if (Controllers::PopupDefeat* popup = popups->PopupDefeat.get()) {
            popup->Show(false);
        }
    }).SetTarget(this);
}

void GameFakeController::EndWithoutPopup() {
    // When the popup would have opened, the faded-out demonstration starts over rather
    // than leave the screen black.
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // The scene's name is copied beforehand, so the callback needs nothing from this controller.
    engine::Tweens::DelayedCall(kPopupDelay, [scene] {
        engine::Debug::Log("Demonstration over; it starts again");
        engine::SceneManager::LoadScene(scene);
    }).SetTarget(this);
}

void GameFakeController::Save() {
    // Starting from an empty map drops cells that a move or merge has vacated. Without a field the
    // map stays empty.
    _demoUnits.clear();
    if (!field) return;
    for (const auto& ref : field->placeableBoxes) {
        const PlaceBox* cell = ref.get();
        // A free cell has nothing to store; a cell marked as taken whose unit is gone is left out
        // by the next check.
        if (!cell || cell->placeable) continue;
        if (const Unit* unit = cell->currentUnit.get()) _demoUnits[cell->index] = UnitEntity{unit->level, unit->race};
    }
}

void GameFakeController::RemapReferences(const engine::CloneMap& map) {
    // The base class remaps its own references first; field belongs to this class and must be
    // remapped here.
    BattleController::RemapReferences(map);
    map.Remap(field);
}

}  // namespace Puzzle

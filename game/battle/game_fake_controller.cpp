#include "game/battle/game_fake_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/pool/pool_manager.h"
#include "game/audio/audio_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/enemy_place_holder.h"
#include "game/battlefield/player_place_holder.h"
#include "game/battlefield/unit_manager.h"
#include "game/data/records/data_manager.h"
#include "engine/tween/tweens.h"
#include "game/common/my_func.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_unlock_unit.h"
#include "game/rewards/popup_victory.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Race;
using Entity::Team;

namespace {

Data::DataManager& Records() { return Data::DataManager::Instance(); }

bool CatalogueLoaded() {
    const UnitManager* units = UnitManager::Instance();
    return units && units->IsLoadSuccess();
}

bool RemoveFrom(UnitList& team, const Unit* unit) {
    const auto found =
        std::find_if(team.begin(), team.end(), [unit](const engine::Ref<Unit>& held) { return held.get() == unit; });
    if (found == team.end()) return false;
    team.erase(found);
    return true;
}

}  // namespace

void GameFakeController::Awake() {
    Controllers::MainController* main = Controllers::BaseController::MainController();
    MainController = main;
    _levelBase = engine::FindObjectOfType<LevelBase>(true);
    _isHasMainController = main != nullptr;
    engine::Debug::Log(std::string("Is Has Main Controller: ") + (_isHasMainController ? "True" : "False"));
    if (FieldFake* grid = field.get()) grid->gameController = this;
}

void GameFakeController::Start() {
    if (engine::ui::Button* button = fightButton.get()) {
        const engine::Ref<GameFakeController> self(this);
        button->onClick.Add([self] {
            if (GameFakeController* controller = self.get()) controller->Fight();
        });
    }
    if (CatalogueLoaded())
        BuildTeams();
    else
        StartCoroutine(BuildWhenLoaded());
}

engine::Routine GameFakeController::BuildWhenLoaded() {
    co_await engine::WaitUntil(CatalogueLoaded);
    BuildTeams();
}

void GameFakeController::BuildTeams() {
    engine::GameObject* root = unitsRoot.get();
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
            if (unit && field) field->PlaceUnit(unit);
        }
    }
    _teamsBuilt = true;
}

Unit* GameFakeController::CreateUnit(int level, Race race, engine::Vector3 position, engine::Vector3 /*scale*/,
                                     Team team) {
    const UnitManager* catalogue = UnitManager::Instance();
    Unit* prefab = catalogue ? catalogue->GetUnit(level, race) : nullptr;
    engine::GameObject* root = unitsRoot.get();
    if (!prefab || !root) return nullptr;
    engine::GameObject* go = engine::Instantiate(prefab->gameObject(), &root->transform());
    Unit* unit = go ? go->GetComponent<Unit>() : nullptr;
    if (!unit) return nullptr;
    go->SetTag(Entity::TeamTag(team));
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(engine::Vector3(1 + 0.05f * static_cast<float>(level)));
    unit->team = team;
    unit->level = level;
    unit->SetStat(catalogue->GetUnitStat(level, race));
    if (team == Team::Enemy) {
        unit->RequestAHealthbar(EnemyHealthBarManager.get());
        go->transform().SetRotation(engine::math::Euler(0, 180, 0) * go->transform().rotation());
        _enemyTeam->emplace_back(unit);
    } else {
        unit->RequestAHealthbar(PlayerHealthBarManager.get());
        if (_isHasMainController && (race == Race::Melee || race == Race::Ranger)) {
            Data::SaveGameData& save = Records().SaveGameData;
            std::vector<int>& unlocked = race == Race::Melee ? save.beastUnlocked : save.humanUnlocked;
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
    if (_isPlaying || _isSettled || !_teamsBuilt) return;
    if (Controllers::UIGameController* hud = MainController ? MainController->UIGame.get() : nullptr) hud->SetUIOnFight();
    // With a main controller, skipped until it exists: the lucky reward's Stop().
    if (engine::ui::Button* button = fightButton.get()) button->gameObject()->SetActive(false);
    if (FieldFake* grid = field.get()) grid->Hide();

    const std::vector<Unit*> units = unitsRoot ? unitsRoot->GetComponentsInChildren<Unit>() : std::vector<Unit*>{};
    _playerTeam = std::make_shared<UnitList>();
    for (Unit* unit : units)
        if (unit->team == Team::Player) _playerTeam->emplace_back(unit);
    _isPlaying = true;
    if (FieldFake* grid = field.get()) grid->SetEnabled(false);

    const engine::Ref<GameFakeController> self(this);
    for (Unit* unit : units) {
        unit->UpdateEnemiesList(unit->team == Team::Player ? _enemyTeam : _playerTeam);
        unit->EnableAI();
        unit->OnHit = [self](Unit* hit, Unit* from) {
            if (GameFakeController* controller = self.get()) controller->OnUnitHitHandle(hit, from);
        };
        unit->OnDie = [self](Unit* dead) {
            if (GameFakeController* controller = self.get()) controller->OnUnitDieHandle(dead);
        };
    }
    // Only a death settles a battle; a side with nobody to lose would fight forever.
    if (_playerTeam->empty())
        HandleGameOver();
    else if (_enemyTeam->empty())
        HandleVictory();
}

void GameFakeController::OnUnitHitHandle(Unit* unit, Unit* fromUnit) {
    if (!_isHasMainController || !unit || !fromUnit || !fromUnit->stat) return;
    const engine::Vector3 at = MyFunc::GetRandomPosition(unit->transform().position(), 0.4f, 0, 0.4f);
    engine::GameObject* go = engine::PoolManager::Instance().Spawn(FloatGem::POOL_NAME, at, engine::math::Identity());
    if (FloatGem* number = go ? go->GetComponent<FloatGem>() : nullptr)
        number->Show(static_cast<int64_t>(fromUnit->stat->damage));
}

void GameFakeController::OnUnitDieHandle(Unit* unit) {
    if (!_isPlaying || !unit) return;
    if (unit->team != Team::Player) {
        if (RemoveFrom(*_enemyTeam, unit) && _enemyTeam->empty()) {
            engine::Debug::Log("--- All enemy die");
            HandleVictory();
        }
    } else if (RemoveFrom(*_playerTeam, unit) && _playerTeam->empty()) {
        engine::Debug::Log("--- All unit of player die");
        HandleGameOver();
    }
}

void GameFakeController::HandleVictory() {
    if (!_isPlaying) return;
    Clear();
    _isPlaying = false;
    _isSettled = true;
    Data::SaveGameData& save = Records().SaveGameData;
    save.justDefeated = false;
    engine::Debug::Log("WIN");
    if (LevelBase* level = _levelBase.get()) level->PlayWinConfetti();
    StartCoroutine(DelayFadeOut());
    if (_isHasMainController) {
        PlaySound("Audios/Win");
        save.defeatTimes = 0;
        const engine::Ref<Controllers::MainController> main = MainController;
        engine::Tweens::DelayedCall(2.5f, [main] {
            Controllers::PopupController* popups = main ? main->Popup.get() : nullptr;
            if (Controllers::PopupVictory* popup = popups ? popups->PopupVictory.get() : nullptr) popup->Show(false);
        }).SetTarget(this);
        if (Controllers::UIGameController* hud = MainController ? MainController->UIGame.get() : nullptr) hud->SetUIOnWin();
        if (OfferManager* offers = OfferManager::Instance()) offers->ClearOfferAdsCount();
    }
}

void GameFakeController::HandleGameOver() {
    if (!_isPlaying) return;
    Clear();
    _isPlaying = false;
    _isSettled = true;
    Data::SaveGameData& save = Records().SaveGameData;
    save.justDefeated = true;
    engine::Debug::Log("LOSE");
    StartCoroutine(DelayFadeOut());
    if (_isHasMainController) {
        PlaySound("Audios/Lose");
        const engine::Ref<Controllers::MainController> main = MainController;
        engine::Tweens::DelayedCall(2.5f, [main] {
            Controllers::PopupController* popups = main ? main->Popup.get() : nullptr;
            if (Controllers::PopupDefeat* popup = popups ? popups->PopupDefeat.get() : nullptr) popup->Show(false);
        }).SetTarget(this);
    }
    save.defeatTimes += 1;
}

void GameFakeController::Clear() {
    for (const auto* team : {_enemyTeam.get(), _playerTeam.get()})
        for (const auto& unit : *team)
            if (unit) {
                unit->OnDie = nullptr;
                unit->OnHit = nullptr;
            }
    if (unitsRoot)
        for (Unit* unit : unitsRoot->GetComponentsInChildren<Unit>(true)) {
            unit->OnDie = nullptr;
            unit->OnHit = nullptr;
        }
    StartCoroutine(DelayClearPool());
}

engine::Routine GameFakeController::DelayClearPool() {
    co_await engine::WaitForSeconds(kPoolClearDelay);
    engine::PoolManager::Instance().DespawnAll();
}

engine::Routine GameFakeController::DelayFadeOut() {
    co_await engine::WaitForSeconds(kFadeOutDelay);
    if (LevelBase* level = _levelBase.get()) level->FadeOut();
}

void GameFakeController::Save() {
    _demoUnits.clear();
    if (!field) return;
    for (const auto& ref : field->placeableBoxes) {
        const PlaceBox* cell = ref.get();
        if (!cell || cell->placeable) continue;
        if (const Unit* unit = cell->currentUnit.get()) _demoUnits[cell->index] = UnitEntity{unit->level, unit->race};
    }
}

void GameFakeController::PlaySound(const char* path) const {
    if (Controllers::AudioController* audio = Controllers::AudioController::Find()) audio->PlayOneShot(path, 1);
}

void GameFakeController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(MainController);
    map.Remap(unitsRoot);
    map.Remap(field);
    map.Remap(fieldEnemy);
    map.Remap(PlayerHealthBarManager);
    map.Remap(EnemyHealthBarManager);
    map.Remap(fightButton);
    map.Remap(_levelBase);
}

}  // namespace Puzzle

/*
 * Runs a battle from Fight to its result for the derived controllers. JoinBattle hands each unit
 * the opposing list and routes its hits and death here; hits become damage numbers, and deaths
 * shorten the shared lists until one side is empty. Settle then closes the battle, records the
 * outcome and starts the delayed pool clearing and fade-out, leaving the popup to the derived
 * class. FindMainController must run first, since without its flag there are no numbers, HUD calls
 * or result sounds.
 */
#include "game/battle/battle_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/camera.h"
#include "game/audio/audio_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/my_func.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/reward_controller.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Team;

namespace {

// Removes `unit` from `team`; false when it was not there (a repeated death).
bool RemoveFrom(UnitList& team, const Unit* unit) {
    const auto found =
        std::find_if(team.begin(), team.end(), [unit](const engine::Ref<Unit>& held) { return held.get() == unit; });
    if (found == team.end()) return false;
    team.erase(found);
    return true;
}

void CutCallbacks(Unit& unit) {
    unit.OnDie = nullptr;
    unit.OnHit = nullptr;
}

}  // namespace

bool BattleController::CatalogueLoaded() {
    const UnitManager* units = UnitManager::Instance();
    return units && units->IsLoadSuccess();
}

void BattleController::PlaySound(const std::string& path) {
    // Find, not Instance: a battle sound must not create a controller where there is none.
    if (Controllers::AudioController* audio = Controllers::AudioController::Find()) audio->PlayOneShot(path, 1);
}

void BattleController::FindMainController() {
    _levelBase = engine::FindObjectOfType<LevelBase>(true);
    _isHasMainController = Controllers::IAppParts::Find() != nullptr;
    engine::Debug::Log(std::string("Is Has Main Controller: ") + (_isHasMainController ? "True" : "False"));
}

std::vector<Unit*> BattleController::JoinBattle() {
    std::vector<Unit*> units = unitsRoot ? unitsRoot->GetComponentsInChildren<Unit>() : std::vector<Unit*>{};
    // The new list must be in place before the loop below shares it; replacing it later would
    // leave units aiming at a list that deaths no longer shorten. The enemy list is not rebuilt
    // here, so it has to be filled already.
    _playerTeam = std::make_shared<UnitList>();
    for (Unit* unit : units)
        if (unit->team == Team::Player) _playerTeam->emplace_back(unit);
    // Set before any AI starts, because OnUnitDieHandle takes units off the lists only while this
    // is true.
    _isPlaying = true;

    const engine::Ref<BattleController> self(this);
    for (Unit* unit : units) {
        unit->UpdateEnemiesList(unit->team == Team::Player ? _enemyTeam : _playerTeam);
        unit->EnableAI();
        unit->OnHit = [self](Unit* hit, Unit* from) {
            if (BattleController* controller = self.get()) controller->OnUnitHitHandle(hit, from);
        };
        unit->OnDie = [self](Unit* dead) {
            if (BattleController* controller = self.get()) controller->OnUnitDieHandle(dead);
        };
    }
    return units;
}

Unit* BattleController::SpawnUnit(int level, Entity::Race race, engine::Vector3 position, Team team) const {
    const UnitManager* catalogue = UnitManager::Instance();
    Unit* original = catalogue ? catalogue->GetUnit(level, race) : nullptr;
    engine::GameObject* root = unitsRoot.get();
    // Checked before copying, so a missing template or root leaves no stray object in the scene.
    if (!original || !root) return nullptr;
    engine::GameObject* go = engine::Instantiate(original->gameObject(), &root->transform());
    Unit* unit = go ? go->GetComponent<Unit>() : nullptr;
    if (!unit) return nullptr;
    go->SetTag(Entity::TeamTag(team));
    go->transform().SetPosition(position);
    // A level 4 unit stands at scale 1.2.
    go->transform().SetLocalScale(engine::Vector3(1 + 0.05f * static_cast<float>(level)));
    unit->team = team;
    unit->SetStat(catalogue->GetUnitStat(level, race));
    // The unit is on neither team list yet: JoinBattle collects player units, while an enemy has
    // to be listed by the caller.
    return unit;
}

Controllers::IAppParts* BattleController::Parts() const {
    // The flag is fixed by FindMainController, so a main controller that appears later is ignored.
    // The parts are looked up at each call, and callers must cope with none.
    return _isHasMainController ? Controllers::IAppParts::Find() : nullptr;
}

Controllers::UIGameController* BattleController::Hud() const {
    Controllers::IAppParts* parts = Parts();
    return parts ? parts->Hud() : nullptr;
}

Controllers::PopupController* BattleController::Popups() const {
    Controllers::IAppParts* parts = Parts();
    return parts ? parts->Popups() : nullptr;
}

RewardController* BattleController::LuckyReward() const {
    Controllers::IAppParts* parts = Parts();
    return parts ? parts->LuckyReward() : nullptr;
}

void BattleController::OnUnitHitHandle(Unit* unit, Unit* fromUnit) {
    if (!_isHasMainController || !unit || !fromUnit || !fromUnit->stat) return;
    // A missing pool entry only loses the number.
    // Numbers of quick hits on one unit start from the next of a few places over its head,
    // so they rise side by side instead of in one heap.
    const int hit = _hitNumbers[unit->instanceId()]++;
    // Six places in turn, three across and two up. Hit 0 gives x -0.95, y 1.2; hit 4 is column 1,
    // row 1, so x 0, y 1.7; hit 6 is back at the first place.
    const engine::Vector3 spread{
        (static_cast<float>(hit % kNumberColumns) - (kNumberColumns - 1) * 0.5f) * kNumberStepX,
        kNumberHeight + static_cast<float>(hit / kNumberColumns % kNumberRows) * kNumberStepY, 0};
    const engine::Vector3 at =
        ClearOfLiveNumbers(MyFunc::GetRandomPosition(unit->transform().position(), 0.15f, 0, 0.15f) + spread);
    engine::GameObject* go = engine::PoolManager::Instance().Spawn(FloatGem::POOL_NAME, at, engine::math::Identity());
    if (FloatGem* number = go ? go->GetComponent<FloatGem>() : nullptr) {
        number->Show(static_cast<int64_t>(fromUnit->stat->damage));
        // Should the pool hand back an object already listed, a second entry would count it twice
        // when room is sought.
        if (std::none_of(_liveNumbers.begin(), _liveNumbers.end(),
                         [go](const auto& n) { return n.number.get() == go; }))
            _liveNumbers.push_back({engine::Ref<engine::GameObject>(go)});
    }
}

engine::Vector3 BattleController::ClearOfLiveNumbers(engine::Vector3 at) {
    // A returned number is inactive in the pool until it is shown again.
    std::erase_if(_liveNumbers, [](const LiveNumber& n) { return !n.number || !n.number->activeSelf(); });
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || _liveNumbers.empty()) return at;
    // The lowest lift whose room covers no number in the air; in a crowd, the one that
    // covers the fewest.
    // The numbers in the air on screen, projected once for every lift tried.
    const NumbersView view{camera->instanceId(),       camera->transform().worldVersion(),
                           camera->fieldOfView(),      camera->narrowestAspect,
                           camera->orthographicSize(), camera->pixelWidth(),
                           camera->pixelHeight(),      camera->orthographic()};
    // Compared before the stored view is overwritten. A changed view makes every kept screen
    // position stale, so all numbers are then projected again.
    const bool sameView = view == _numbersView;
    _numbersView = view;
    // Those that moved since they were projected go through the camera in one pass.
    _toProject.clear();
    _liveOnScreen.clear();
    for (size_t i = 0; i < _liveNumbers.size(); ++i) {
        LiveNumber& n = _liveNumbers[i];
        const engine::Transform& t = n.number->transform();
        if (sameView && n.projected && n.seenAt == t.worldVersion()) continue;
        n.seenAt = t.worldVersion();
        _toProject.push_back(i);
        _liveOnScreen.push_back(t.position());
    }
    // Converted in place: world positions go in and screen points come out, entry k belonging to
    // the number at _toProject[k]. The list of numbers must not change between the two loops.
    camera->WorldToScreenPoints(_liveOnScreen, _liveOnScreen);
    for (size_t k = 0; k < _toProject.size(); ++k) {
        LiveNumber& n = _liveNumbers[_toProject[k]];
        n.onScreen = _liveOnScreen[k];
        n.projected = true;
    }
    engine::Vector3 best = at;
    long fewest = -1;
    // Lifts run from 0 to 5 row steps, so a number rises by at most 2.5 units.
    for (int lift = 0; lift < kNumberLift; ++lift) {
        const engine::Vector3 tried = at + engine::Vector3{0, static_cast<float>(lift) * kNumberStepY, 0};
        // One number's room on screen: a column step across and a row step up at its depth.
        const engine::Vector3 p = camera->WorldToScreenPoint(tried);
        const engine::Vector3 q = camera->WorldToScreenPoint(tried + engine::Vector3{kNumberStepX, kNumberStepY, 0});
        const float w = std::abs(q.x - p.x), h = std::abs(q.y - p.y);
        // Covered means closer than one room in both directions. With a room of 60 by 40 pixels, a
        // number 50 across and 30 up counts, while one 60 across does not.
        const long covered = std::count_if(_liveNumbers.begin(), _liveNumbers.end(), [&](const LiveNumber& n) {
            return std::abs(n.onScreen.x - p.x) < w && std::abs(n.onScreen.y - p.y) < h;
        });
        if (covered == 0) return tried;
        // The strict comparison keeps the lowest lift among equals: counts 3, 2, 2, 4, 2, 5 choose
        // lift 1. The -1 marks that nothing has been tried yet.
        if (fewest < 0 || covered < fewest) fewest = covered, best = tried;
    }
    return best;
}

void BattleController::OnUnitDieHandle(Unit* unit) {
    // Done ahead of the guards, so the count goes even when no battle is on.
    if (unit) _hitNumbers.erase(unit->instanceId());
    if (!_isPlaying || !unit) return;
    if (unit->team != Team::Player) {
        // A repeated death removes nothing and so cannot decide the battle a second time.
        if (RemoveFrom(*_enemyTeam, unit) && _enemyTeam->empty()) {
            engine::Debug::Log("--- All enemy die");
            HandleVictory();
        }
    } else if (RemoveFrom(*_playerTeam, unit) && _playerTeam->empty()) {
        engine::Debug::Log("--- All unit of player die");
        HandleGameOver();
    }
}

void BattleController::Settle(Outcome outcome) {
    // The first side to empty decides; a later call finds the battle over and changes nothing.
    if (!_isPlaying) return;
    Clear();
    _isPlaying = false;
    _isSettled = true;
    const bool won = outcome == Outcome::Victory;
    // Lives to the end of the function, so all the save writes below, defeatTimes included, happen
    // within it.
    Data::PlayerProgress::Scope result(Data::ProgressAction::BattleResult);
    Data::SaveGameData& save = Data::DataManager::Instance().SaveGameData;
    save.justDefeated = !won;
    engine::Debug::Log(won ? "WIN" : "LOSE");
    if (LevelBase* level = _levelBase.get(); level && won) level->PlayWinConfetti();
    StartCoroutine(DelayFadeOut());
    if (_isHasMainController) {
        PlaySound(won ? "Audios/Win" : "Audios/Lose");
        // Called before defeatTimes changes: an override that reads the count at once sees the old
        // one, and one that waits first sees the new.
        ShowResultLater(outcome);
        if (won) {
            save.defeatTimes = 0;
            if (Controllers::UIGameController* hud = Hud()) hud->SetUIOnWin();
            if (OfferManager* offers = OfferManager::Instance()) offers->ClearOfferAdsCount();
        }
    } else {
        EndWithoutPopup();
    }
    // Counts a defeat with or without a main controller.
    if (!won) save.defeatTimes += 1;
}

void BattleController::Clear() {
    // The lists are walked as well as unitsRoot because that reference may be unset. An entry may
    // also be empty if its unit has been destroyed.
    for (const auto& unit : *_enemyTeam)
        if (unit) CutCallbacks(*unit);
    for (const auto& unit : *_playerTeam)
        if (unit) CutCallbacks(*unit);
    // The fallen left the lists but still hold callbacks; a late strike on a corpse must
    // report nowhere either.
    if (unitsRoot)
        for (Unit* unit : unitsRoot->GetComponentsInChildren<Unit>(true)) CutCallbacks(*unit);
    StartCoroutine(DelayClearPool());
}

engine::Routine BattleController::DelayClearPool() {
    // Leaves the last damage numbers up for a moment; DespawnAll then takes back everything
    // spawned from the pool, not just the numbers.
    co_await engine::WaitForSeconds(kPoolClearDelay);
    engine::PoolManager::Instance().DespawnAll();
}

engine::Routine BattleController::DelayFadeOut() {
    co_await engine::WaitForSeconds(kFadeOutDelay);
    // Looked up after the wait, since the level may have gone in those two seconds.
    if (LevelBase* level = _levelBase.get()) level->FadeOut();
}

// Points a cloned controller at the objects of its own copy. A new scene reference needs a line
// here, or the clone keeps using the original's object.
void BattleController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(unitsRoot);
    map.Remap(fieldEnemy);
    map.Remap(PlayerHealthBarManager);
    map.Remap(EnemyHealthBarManager);
    map.Remap(fightButton);
    map.Remap(_levelBase);
}

}  // namespace Puzzle

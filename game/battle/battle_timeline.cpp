/*
 * Provides the steps of a battle as static functions that keep no state: the caller owns the team
 * lists and passes them in. GatherPlayers has to come before Arm, which shares the lists among the
 * units. OnDeath reports an outcome without acting on it; Settle then records and announces it.
 * CutCallbacks and the two delayed routines are separate steps that Settle does not start.
 */
#include "game/battle/battle_timeline.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "game/audio/audio_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/base_controller.h"
#include "game/common/my_func.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/offer_manager.h"
#include "game/shell/main_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Team;

namespace {

// Removes `unit` from `team`; false when it was not there (a repeated death).
bool RemoveFrom(UnitList& team, const Unit* unit) {
    const auto found = std::find_if(team.begin(), team.end(), [unit](const engine::Ref<Unit>& held) {
        return held.get() == unit;
    });
    if (found == team.end()) return false;
    team.erase(found);
    return true;
}

void CutCallbacks(Unit& unit) {
    unit.OnDie = nullptr;
    unit.OnHit = nullptr;
}

}  // namespace

bool BattleTimeline::CatalogueLoaded() {
    // Instance can be null, which is treated as not loaded.
    const UnitManager* units = UnitManager::Instance();
    return units && units->IsLoadSuccess();
}

Controllers::MainController* BattleTimeline::FindMainController() {
    Controllers::MainController* main = Controllers::BaseController::MainController();
    engine::Debug::Log(std::string("Is Has Main Controller: ") + (main ? "True" : "False"));
    return main;
}

std::vector<Unit*> BattleTimeline::GatherPlayers(const engine::Ref<engine::GameObject>& root,
                                                 std::shared_ptr<UnitList>& players) {
    std::vector<Unit*> units = root ? root->GetComponentsInChildren<Unit>() : std::vector<Unit*>{};
    // Replaces the caller's pointer instead of emptying the old list, so units armed earlier keep
    // the old list until Arm gives them this one.
    players = std::make_shared<UnitList>();
    for (Unit* unit : units)
        if (unit->team == Team::Player) players->emplace_back(unit);
    return units;
}

void BattleTimeline::Arm(const std::vector<Unit*>& units, const std::shared_ptr<UnitList>& players,
                         const std::shared_ptr<UnitList>& enemies, const HitHandler& onHit, const DieHandler& onDie) {
    for (Unit* unit : units) {
        // Hands over the shared list itself, so removals made later by OnDeath show up for the
        // opposing units.
        unit->UpdateEnemiesList(unit->team == Team::Player ? enemies : players);
        unit->EnableAI();
        unit->OnHit = onHit;
        unit->OnDie = onDie;
    }
}

void BattleTimeline::ShowHitNumber(Unit* unit, Unit* fromUnit) {
    // No main controller is asked for here; whether hits show numbers without one is the caller's
    // choice.
    if (!unit || !fromUnit || !fromUnit->stat) return;
    const engine::Vector3 at = MyFunc::GetRandomPosition(unit->transform().position(), 0.4f, 0, 0.4f);
    engine::GameObject* go = engine::PoolManager::Instance().Spawn(FloatGem::POOL_NAME, at, engine::math::Identity());
    if (FloatGem* number = go ? go->GetComponent<FloatGem>() : nullptr)
        number->Show(static_cast<int64_t>(fromUnit->stat->damage));
}

BattleTimeline::Outcome BattleTimeline::OnDeath(UnitList& players, UnitList& enemies, const Unit* unit) {
    if (!unit) return Outcome::Undecided;
    if (unit->team != Team::Player) {
        // With one enemy left, its death empties the list and returns Victory. If the same death
        // is reported again, nothing is removed and the result is Undecided, although the list is
        // empty.
        if (RemoveFrom(enemies, unit) && enemies.empty()) {
            engine::Debug::Log("--- All enemy die");
            return Outcome::Victory;
        }
    } else if (RemoveFrom(players, unit) && players.empty()) {
        engine::Debug::Log("--- All unit of player die");
        return Outcome::Defeat;
    }
    return Outcome::Undecided;
}

// The `Puzzle::` in the calls below is needed: inside this member the plain name finds the
// three-argument static function, which hides the one-unit helper.
void BattleTimeline::CutCallbacks(const UnitList& players, const UnitList& enemies, engine::GameObject* root) {
    for (const UnitList* team : {&enemies, &players})
        for (const auto& unit : *team)
            if (unit) Puzzle::CutCallbacks(*unit);
    if (root)
        for (Unit* unit : root->GetComponentsInChildren<Unit>(true)) Puzzle::CutCallbacks(*unit);
}

// Call it once per battle and with a decided outcome: each call updates the record again, and
// Undecided would be recorded as a defeat.
void BattleTimeline::Settle(Outcome outcome, LevelBase* level, bool withMain, Controllers::MainController* main) {
    const bool won = outcome == Outcome::Victory;
    Data::SaveGameData& save = Data::DataManager::Instance().SaveGameData;
    save.justDefeated = !won;
    engine::Debug::Log(won ? "WIN" : "LOSE");
    if (won && level) level->PlayWinConfetti();
    // Placed before the `withMain` exit so that a defeat counts in a scene opened on its own: 2
    // becomes 3. A win there leaves the count alone, because the reset to 0 comes after that exit.
    if (!won) save.defeatTimes += 1;
    if (!withMain) return;
    PlaySound(won ? "Audios/Win" : "Audios/Lose");
    if (!won) return;
    save.defeatTimes = 0;
    // `main` may be null even when `withMain` is true; then the HUD change is skipped, while the
    // sound, the count and the offers are still handled.
    if (Controllers::UIGameController* hud = main ? main->UIGame.get() : nullptr) hud->SetUIOnWin();
    if (OfferManager* offers = OfferManager::Instance()) offers->ClearOfferAdsCount();
}

engine::Routine BattleTimeline::ClearPoolAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    engine::PoolManager::Instance().DespawnAll();
}

// `level` is taken by value so that the coroutine keeps its own Ref across the wait; a reference
// parameter could dangle once the caller has returned.
engine::Routine BattleTimeline::FadeOutAfter(engine::Ref<LevelBase> level, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (LevelBase* shown = level.get()) shown->FadeOut();
}

void BattleTimeline::PlaySound(const std::string& path) {
    if (Controllers::AudioController* audio = Controllers::AudioController::Find()) audio->PlayOneShot(path, 1);
}

}  // namespace Puzzle

// GameController: Fight, hits and deaths, victory and defeat, saving the grid, and the
// button groups of the arranging and fighting phases.
#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/pool/pool_manager.h"
#include "engine/tween/tweens.h"
#include "game/battle/game_controller.h"
#include "game/battle/kit_analytics.h"
#include "game/battle/level_base.h"
#include "game/battle/set_shown.h"
#include "game/common/game_info.h"
#include "game/common/my_func.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_victory.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Team;

namespace {

Data::DataManager& Records() { return Data::DataManager::Instance(); }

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

// --- the battle -------------------------------------------------------------------------------

void GameController::Fight() {
    if (_isPlaying || _isSettled || !_isReady) return;
    const Data::UserData& user = Records().UserData;
    if (Zeo::MOD::EventLevelPlay* levelPlay = KitLevelPlay())
        levelPlay->LogLevelStart("level_" + std::to_string(user.CurrentLevel() + 1), "main",
                                 static_cast<int32_t>(user.Gem()), 0);
    if (Controllers::UIGameController* hud = MainController ? MainController->UIGame.get() : nullptr) hud->SetUIOnFight();
    // With a main controller, skipped until it exists: the lucky reward's Stop().
    SetUIFight();
    if (engine::HealthBarManager* bars = PlayerHealthBarManager.get()) bars->ShowAll();
    if (engine::HealthBarManager* bars = EnemyHealthBarManager.get()) bars->ShowAll();

    const std::vector<Unit*> units = unitsRoot ? unitsRoot->GetComponentsInChildren<Unit>() : std::vector<Unit*>{};
    _playerTeam = std::make_shared<UnitList>();
    for (Unit* unit : units)
        if (unit->team == Team::Player) _playerTeam->emplace_back(unit);

    _isPlaying = true;
    if (Field* grid = field.get()) grid->SetEnabled(false);

    const engine::Ref<GameController> self(this);
    for (Unit* unit : units) {
        unit->UpdateEnemiesList(unit->team == Team::Player ? _enemyTeam : _playerTeam);
        unit->EnableAI();
        unit->OnHit = [self](Unit* hit, Unit* from) {
            if (GameController* controller = self.get()) controller->OnUnitHitHandle(hit, from);
        };
        unit->OnDie = [self](Unit* dead) {
            if (GameController* controller = self.get()) controller->OnUnitDieHandle(dead);
        };
    }

    engine::Time::SetTimeScale(static_cast<float>(GameInfo::speed()));
    if (LevelBase* level = _levelBase.get()) {
        if (engine::Camera* view = level->camera.get()) {
            engine::Tweens::To<float>(
                view, [](engine::Camera& c) { return c.fieldOfView(); },
                [](engine::Camera& c, const float& fov) { c.SetFieldOfView(fov); }, view->fieldOfView() - kFightZoom,
                kZoomTime);
        }
    }
    SettleEmptySide();
}

bool GameController::SettleEmptySide() {
    // Only a death settles a battle; a side with nobody to lose would fight forever.
    if (_playerTeam->empty()) {
        engine::Debug::LogWarning("Fight with no unit of the player: lost at once");
        HandleGameOver();
        return true;
    }
    if (_enemyTeam->empty()) {
        engine::Debug::LogWarning("Fight against no enemy: won at once");
        HandleVictory();
        return true;
    }
    return false;
}

void GameController::OnUnitHitHandle(Unit* unit, Unit* fromUnit) {
    if (!_isHasMainController || !unit || !fromUnit || !fromUnit->stat) return;
    // The rising number of the attacker's damage; a missing pool entry only loses the number.
    const engine::Vector3 at = MyFunc::GetRandomPosition(unit->transform().position(), 0.4f, 0, 0.4f);
    engine::GameObject* go = engine::PoolManager::Instance().Spawn(FloatGem::POOL_NAME, at, engine::math::Identity());
    if (FloatGem* number = go ? go->GetComponent<FloatGem>() : nullptr)
        number->Show(static_cast<int64_t>(fromUnit->stat->damage));
}

void GameController::OnUnitDieHandle(Unit* unit) {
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

void GameController::HandleVictory() {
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
        StartCoroutine(DelayShowPopupVictory(kPopupDelay));
        save.defeatTimes = 0;
        if (Controllers::UIGameController* hud = MainController ? MainController->UIGame.get() : nullptr) hud->SetUIOnWin();
        if (OfferManager* offers = OfferManager::Instance()) offers->ClearOfferAdsCount();
    }
}

void GameController::HandleGameOver() {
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
        StartCoroutine(DelayShowPopupDefeat(kPopupDelay));
    }
    save.defeatTimes += 1;
}

void GameController::Clear() {
    for (const auto& unit : *_enemyTeam)
        if (unit) CutCallbacks(*unit);
    for (const auto& unit : *_playerTeam)
        if (unit) CutCallbacks(*unit);
    // The fallen left the lists but still hold callbacks; a late strike on a corpse must
    // report nowhere either.
    if (unitsRoot)
        for (Unit* unit : unitsRoot->GetComponentsInChildren<Unit>(true)) CutCallbacks(*unit);
    if (engine::HealthBarManager* bars = PlayerHealthBarManager.get()) bars->HideAll();
    if (engine::HealthBarManager* bars = EnemyHealthBarManager.get()) bars->HideAll();
    StartCoroutine(DelayClearPool());
}

engine::Routine GameController::DelayClearPool() {
    co_await engine::WaitForSeconds(kPoolClearDelay);
    engine::PoolManager::Instance().DespawnAll();
}

engine::Routine GameController::DelayFadeOut() {
    co_await engine::WaitForSeconds(kFadeOutDelay);
    if (LevelBase* level = _levelBase.get()) level->FadeOut();
}

engine::Routine GameController::DelayShowPopupVictory(float delay) {
    co_await engine::WaitForSeconds(delay);
    engine::Time::SetTimeScale(1);
    Controllers::PopupController* popups = MainController ? MainController->Popup.get() : nullptr;
    if (Controllers::PopupVictory* popup = popups ? popups->PopupVictory.get() : nullptr) popup->Show(isBossMode);
}

engine::Routine GameController::DelayShowPopupDefeat(float delay) {
    co_await engine::WaitForSeconds(delay);
    engine::Time::SetTimeScale(1);
    Controllers::PopupController* popups = MainController ? MainController->Popup.get() : nullptr;
    if (Controllers::PopupDefeat* popup = popups ? popups->PopupDefeat.get() : nullptr) popup->Show(isBossMode);
}

// --- the saved grid -------------------------------------------------------------------------------

void GameController::Save() {
    auto& units = Records().SaveGameData.Units;
    units.clear();
    if (!field) return;
    for (const auto& ref : field->placeableBoxes) {
        const PlaceBox* cell = ref.get();
        if (!cell || cell->placeable) continue;
        if (const Unit* unit = cell->currentUnit.get()) units[cell->index] = UnitEntity{unit->level, unit->race};
    }
}

void GameController::Restart() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); }

// --- button groups ---------------------------------------------------------------------------------

void GameController::SetUIFight() {
    SetShown(fightButton, false);
    SetShown(buyBeastGemButton, false);
    SetShown(buyHumanGemButton, false);
    SetOfferAnchorsShown(false);
    if (LevelBase* level = _levelBase.get()) {
        SetShown(level->buyMeleeAd, false);
        SetShown(level->buyRangerAd, false);
        SetShown(level->btnAutoFormat, false);
        SetShown(level->cover, false);
        SetShown(level->btnDeleteMode, false);
    }
    if (Field* grid = field.get()) grid->Hide();
}

void GameController::SetUIDefault() {
    SetShown(fightButton, true);
    if (LevelBase* level = _levelBase.get()) SetShown(level->cover, true);
    UpdateButtonStatus();
    if (LevelBase* level = _levelBase.get()) {
        SetShown(level->deleteArea, false);
        SetShown(level->btnStopDeleteMode, false);
    }
    ActiveButtonGroup();
    if (Controllers::UIGameController* hud = MainController ? MainController->UIGame.get() : nullptr) hud->SetUIOnPlayingImmediately();
    StartShowOffer();
}

void GameController::ActiveButtonGroup() {
    LevelBase* level = _levelBase.get();
    if (!level) return;
    const Consts::GameConfig& config = Consts::GameConfig::Instance();
    SetShown(level->btnDeleteMode, config.enableDelete && currentLevel >= config.levelEnableDelete + 1);
    SetShown(level->btnAutoFormat, config.enableAutoFormat && currentLevel >= config.levelEnableAutoFormat + 1);
}

void GameController::HideUnit() {
    if (!unitsRoot) return;
    for (Unit* unit : unitsRoot->GetComponentsInChildren<Unit>()) unit->gameObject()->SetActive(false);
}

void GameController::ShowUnit() {
    if (!unitsRoot) return;
    for (Unit* unit : unitsRoot->GetComponentsInChildren<Unit>(true)) unit->gameObject()->SetActive(true);
}

void GameController::SetOfferAnchorsShown(bool shown) {
    if (!shown) ++_offerEpoch;
    if (LevelBase* level = _levelBase.get()) {
        SetShown(level->meleeOffer, shown);
        SetShown(level->rangerOffer, shown);
    }
}

void GameController::StartShowOffer() { StartCoroutine(YieldShowOffer()); }

engine::Routine GameController::YieldShowOffer() {
    const int epoch = _offerEpoch;
    co_await engine::NextFrame{};
    co_await engine::WaitUntil(OfferManager::ReadyOrAbsent);
    if (epoch == _offerEpoch) SetOfferAnchorsShown(true);
}

}  // namespace Puzzle

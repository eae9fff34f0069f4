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
#include "game/battle/level_base.h"
#include "game/common/game_info.h"
#include "game/common/my_func.h"
#include "game/common/set_active.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_victory.h"
#include "game/rewards/reward_controller.h"
#include "game/services/analytics/event_level_play.h"
#include "game/services/game_services.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Team;

namespace {

// Takes the controller from the arranging phase through Fight to the result popup, and switches
// the buttons that belong to each phase. Fight hides the arranging buttons, lets the teams join
// battle and speeds up time; once the battle is decided, a delayed routine restores the time scale
// and opens the popup. Save copies the grid into the record that the next start-up builds from.
// Hiding and showing the offers share a counter, so that a delayed show cannot undo a later hide.
Data::DataManager& Records() { return Data::DataManager::Instance(); }

}  // namespace

// --- the battle -------------------------------------------------------------------------------

void GameController::Fight() {
    // Besides a running battle and unbuilt teams, this refuses a battle already settled, so a
    // second press while the popup is pending starts nothing.
    if (_isPlaying || _isSettled || !_isReady) return;
    const Data::UserData& user = Records().UserData;
    // The logged number counts from 1: a CurrentLevel() of 0 is reported as level_1.
    if (Zeo::MOD::EventLevelPlay* levelPlay = GameServices::Current().LevelEvents())
        levelPlay->LogLevelStart("level_" + std::to_string(user.CurrentLevel() + 1), "main",
                                 static_cast<int32_t>(user.Gem()), 0);
    if (Controllers::UIGameController* hud = Hud()) hud->SetUIOnFight();
    if (RewardController* lucky = LuckyReward()) lucky->Stop();
    SetUIFight();
    if (engine::HealthBarManager* bars = PlayerHealthBarManager.get()) bars->ShowAll();
    if (engine::HealthBarManager* bars = EnemyHealthBarManager.get()) bars->ShowAll();

    if (Field* grid = field.get()) grid->SetEnabled(false);
    JoinBattle();

    // Stays in force until one of the popup routines sets the scale back to 1.
    engine::Time::SetTimeScale(static_cast<float>(GameInfo::speed()));
    if (LevelBase* level = _levelBase.get()) {
        if (engine::Camera* view = level->camera.get()) {
            // The end value is computed once, here: a field of view of 60 narrows to 52.5 in half
            // a second.
            engine::Tweens::To<float>(
                view, [](engine::Camera& c) { return c.fieldOfView(); },
                [](engine::Camera& c, const float& fov) { c.SetFieldOfView(fov); }, view->fieldOfView() - kFightZoom,
                kZoomTime);
        }
    }
    // Comes last because it reads the teams that JoinBattle has filled and may decide the battle
    // on the spot.
    SettleEmptySide();
}

bool GameController::SettleEmptySide() {
    // Only a death settles a battle; a side with nobody to lose would fight forever.
    if (_playerTeam->empty()) {
        engine::Debug::LogWarning("Fight with no unit of the player: lost at once");
        HandleGameOver();
        return true;
    }
    // Reached only when the player has a unit, so two empty sides count as a defeat.
    if (_enemyTeam->empty()) {
        engine::Debug::LogWarning("Fight against no enemy: won at once");
        HandleVictory();
        return true;
    }
    return false;
}

void GameController::ShowResultLater(Outcome outcome) {
    if (outcome == Outcome::Victory) StartCoroutine(DelayShowPopupVictory(kPopupDelay));
    else StartCoroutine(DelayShowPopupDefeat(kPopupDelay));
}

void GameController::Clear() {
    BattleController::Clear();
    if (engine::HealthBarManager* bars = PlayerHealthBarManager.get()) bars->HideAll();
    if (engine::HealthBarManager* bars = EnemyHealthBarManager.get()) bars->HideAll();
}

engine::Routine GameController::DelayShowPopupVictory(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Done before the popup is looked up, so time returns to normal even when there is no popup to
    // show.
    engine::Time::SetTimeScale(1);
    Controllers::PopupController* popups = Popups();
    if (Controllers::PopupVictory* popup = popups ? popups->PopupVictory.get() : nullptr) popup->Show(isBossMode);
}

engine::Routine GameController::DelayShowPopupDefeat(float delay) {
    co_await engine::WaitForSeconds(delay);
    engine::Time::SetTimeScale(1);
    Controllers::PopupController* popups = Popups();
    if (Controllers::PopupDefeat* popup = popups ? popups->PopupDefeat.get() : nullptr) popup->Show(isBossMode);
}

// --- the saved grid -------------------------------------------------------------------------------

void GameController::Save() {
    // A drop, a formation or a purchase has its own commit open; this joins it.
    Data::PlayerProgress::Scope grid(Data::ProgressAction::Move);
    auto& units = Records().SaveGameData.Units;
    // Rebuilt from nothing, so that no old cell lingers: a unit moved from cell 3 to cell 7 would
    // otherwise be saved on both.
    units.clear();
    if (!field) return;
    for (const auto& ref : field->placeableBoxes) {
        const PlaceBox* cell = ref.get();
        // A cell still marked placeable is free and has no unit to record.
        if (!cell || cell->placeable) continue;
        // Keyed by the cell index that CreatePlayers looks up again; the position is not stored
        // because it follows from the cell.
        if (const Unit* unit = cell->currentUnit.get()) units[cell->index] = UnitEntity{unit->level, unit->race};
    }
}

// Nothing is reset by hand: the reloaded scene brings a new controller, which builds its teams
// again in StartRoutine.
void GameController::Restart() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); }

// --- button groups ---------------------------------------------------------------------------------

void GameController::HideArrangingButtons() {
    SetActive(fightButton, false);
    SetActive(buyBeastGemButton, false);
    SetActive(buyHumanGemButton, false);
    // Goes through the helper and not SetActive, because the helper also cancels a show that is
    // still waiting.
    SetOfferAnchorsShown(false);
    if (LevelBase* level = _levelBase.get()) {
        SetActive(level->buyMeleeAd, false);
        SetActive(level->buyRangerAd, false);
        SetActive(level->btnAutoFormat, false);
        SetActive(level->btnDeleteMode, false);
    }
}

void GameController::SetUIFight() {
    HideArrangingButtons();
    if (LevelBase* level = _levelBase.get()) SetActive(level->cover, false);
    if (Field* grid = field.get()) grid->Hide();
}

void GameController::SetUIDefault() {
    SetActive(fightButton, true);
    if (LevelBase* level = _levelBase.get()) SetActive(level->cover, true);
    // HideArrangingButtons switched off all purchase buttons, and which of them return depends on
    // the current state, so they are worked out afresh instead of all being switched on.
    UpdateButtonStatus();
    if (LevelBase* level = _levelBase.get()) {
        SetActive(level->deleteArea, false);
        SetActive(level->btnStopDeleteMode, false);
    }
    ActiveButtonGroup();
    if (Controllers::UIGameController* hud = Hud()) hud->SetUIOnPlayingImmediately();
    StartShowOffer();
}

void GameController::ActiveButtonGroup() {
    LevelBase* level = _levelBase.get();
    if (!level) return;
    const Consts::GameConfig& config = Consts::GameConfig::Instance();
    // The configured levels count from 0 and currentLevel from 1: with levelEnableDelete at 4, the
    // button first shows on level 5. The formation button follows the same rule.
    SetActive(level->btnDeleteMode, config.enableDelete && currentLevel >= config.levelEnableDelete + 1);
    SetActive(level->btnAutoFormat, config.enableAutoFormat && currentLevel >= config.levelEnableAutoFormat + 1);
}

void GameController::HideUnit() {
    if (!unitsRoot) return;
    for (Unit* unit : unitsRoot->GetComponentsInChildren<Unit>()) unit->gameObject()->SetActive(false);
}

void GameController::ShowUnit() {
    if (!unitsRoot) return;
    // The argument includes inactive objects; without it the units that HideUnit switched off
    // would not be found. Every unit under the root is switched on, whatever had switched it off.
    for (Unit* unit : unitsRoot->GetComponentsInChildren<Unit>(true)) unit->gameObject()->SetActive(true);
}

void GameController::SetOfferAnchorsShown(bool shown) {
    if (!shown) ++_offerEpoch;
    if (LevelBase* level = _levelBase.get()) {
        SetActive(level->meleeOffer, shown);
        SetActive(level->rangerOffer, shown);
    }
}

void GameController::StartShowOffer() { StartCoroutine(YieldShowOffer()); }

engine::Routine GameController::YieldShowOffer() {
    // Remembers the count at the start. If it is 4 and Fight hides the offers during the waits, it
    // becomes 5, the comparison below fails and the offers stay hidden.
    const int epoch = _offerEpoch;
    co_await engine::NextFrame{};
    co_await engine::WaitUntil(OfferManager::ReadyOrAbsent);
    if (epoch == _offerEpoch) SetOfferAnchorsShown(true);
}

}  // namespace Puzzle

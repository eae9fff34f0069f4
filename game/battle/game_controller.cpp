// Sections: creation and start-up, building the teams, making units.
// GameController: creation, the start-up routine, building both teams, making units.
#include "game/battle/game_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/camera.h"
#include "game/battle/level_base.h"
#include "game/battlefield/boss_manager.h"
#include "game/battlefield/boss_place_holder.h"
#include "game/battlefield/enemy_place_holder.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/player_place_holder.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/my_func.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/level_manager.h"
#include "game/data/tables/boss_gdl.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/popup_boss.h"
#include "game/rewards/reward_controller.h"
#include "game/shell/i_app_parts.h"
#include "game/tutorial/tutorial_manager.h"

namespace Puzzle {

using Entity::Race;
using Entity::Team;

namespace {

// Brings a level scene to the point where Fight can be pressed. Awake makes the controller known
// to its grid and to the app, then Start runs a routine that waits for the unit catalogue, builds
// both teams and only then marks the controller ready. Units come from scene markers in test mode,
// otherwise from the level or boss table and the saved grid. Ordinary units and bosses are made
// differently but share one set-up step, which appends enemies to _enemyTeam, so that list must
// exist before an enemy is made.
Data::DataManager& Records() { return Data::DataManager::Instance(); }

// False while there is no EnvironmentManager too, so the wait in StartRoutine covers both its
// appearance and its loading.
bool MapsLoaded() {
    const EnvironmentManager* maps = EnvironmentManager::Instance();
    return maps && maps->IsLoadSuccess;
}

}  // namespace

// --- creation and start-up -----------------------------------------------------------------

void GameController::Awake() {
    FindMainController();
    if (Field* grid = field.get()) grid->gameController = this;
    if (Controllers::IAppParts* parts = Parts()) parts->Register(*this);
}

void GameController::Start() { StartCoroutine(StartRoutine()); }

void GameController::WireButtons() {
    // The handlers keep a Ref and resolve it on each click, so a button that outlives the
    // controller does nothing.
    const engine::Ref<GameController> self(this);
    const auto wire = [self](const engine::Ref<engine::ui::Button>& button, void (GameController::*handler)()) {
        if (engine::ui::Button* b = button.get())
            b->onClick.Add([self, handler] {
                if (GameController* controller = self.get()) (controller->*handler)();
            });
    };
    wire(fightButton, &GameController::Fight);
    wire(buyBeastGemButton, &GameController::BuyBeastByGem);
    wire(buyHumanGemButton, &GameController::BuyHumanByGem);
    if (LevelBase* level = _levelBase.get()) {
        if (Components::ButtonAd* ad = level->buyMeleeAd.get()) wire(ad->button, &GameController::BuyBeastByVideo);
        if (Components::ButtonAd* ad = level->buyRangerAd.get()) wire(ad->button, &GameController::BuyHumanByVideo);
        wire(level->btnDeleteMode, &GameController::ActiveDeleteMode);
        wire(level->btnAutoFormat, &GameController::OnAutoFormatButton);
        wire(level->btnStopDeleteMode, &GameController::StopDeleteMode);
    }
}

engine::Routine GameController::StartRoutine() {
    // Wired before the wait, so clicks can arrive while the teams are missing; Fight turns those
    // away by testing _isReady.
    WireButtons();
    co_await engine::WaitUntil(CatalogueLoaded);

    const auto [offerMelee, offerRanger] = CreateUnits();
    _isReady = true;
    UpdateButtonStatus();
    UpdateFormationFreeCount();
    if (_isHasMainController) {
        if (RewardController* lucky = LuckyReward()) lucky->CheckAndShowReward();
        StartCoroutine(DelayCheckTutorial());
        if (!isBossMode) Controllers::PopupBoss::ShowIfDue(Records().UserData.CurrentLevel());
        ActiveButtonGroup();
    }
    // The bars were requested while the units were made, so they can be hidden only now. They stay
    // hidden during arranging until Fight shows them.
    if (engine::HealthBarManager* bars = PlayerHealthBarManager.get()) bars->HideAll();
    if (engine::HealthBarManager* bars = EnemyHealthBarManager.get()) bars->HideAll();

    if (!isTestMode) {
        co_await engine::WaitUntil(MapsLoaded);
        if (EnvironmentManager* maps = EnvironmentManager::Instance()) {
            if (_isHasMainController) {
                engine::Camera* main = engine::Camera::main();
                if (const auto map = maps->GetCurrentMapData(); main && map) main->SetBackgroundColor(map->skyboxColor);
            }
            maps->CheckEnvironment();
        }
    }

    const Consts::GameConfig& config = Consts::GameConfig::Instance();
    // CurrentLevel() counts from 0. With levelsForShowOffer at 3, the level numbered 3 has
    // CurrentLevel() 2 and stops here; the level numbered 4 is the first with offers.
    if (!config.enableOffer || Records().UserData.CurrentLevel() < config.levelsForShowOffer) co_return;
    co_await engine::WaitUntil(OfferManager::ReadyOrAbsent);
    // Resolved after the last wait, because the level may have gone while the routine was
    // suspended.
    LevelBase* level = _levelBase.get();
    if (OfferManager* offers = OfferManager::Instance(); offers && level)
        offers->PlaceOffers(level->meleeOffer.get(), level->rangerOffer.get(), offerMelee, offerRanger,
                            !field || field->IsFull());
}

engine::Routine GameController::DelayCheckTutorial() {
    co_await engine::WaitForSecondsRealtime(kTutorialDelay);
    if (Tutorial::TutorialManager* tutorials = Tutorial::TutorialManager::Instance())
        tutorials->CheckTutorial(Records().UserData.CurrentLevel());
}

void GameController::OnApplicationPause(bool paused) {
    // A main controller writes the game record itself; a scene opened on its own must not
    // lose the grid.
    if (paused && !_isHasMainController) Records().SaveGame();
}

void GameController::OnApplicationQuit() {
    if (!_isHasMainController) Records().SaveGame();
}

// --- building the teams ----------------------------------------------------------------------

std::pair<int, int> GameController::CreateUnits() {
    if (isTestMode) {
        CreateTestTeams();
    } else {
        // The record counts from 0 and the tables from 1: a CurrentLevel() of 4 plays level 5.
        currentLevel = Records().UserData.CurrentLevel() + 1;
        _enemyTeam = std::make_shared<UnitList>();
        if (isBossMode) {
            for (const Data::BossData& boss : Data::BossGdl::Instance().GetBossData(currentLevel)) CreateBossUnit(boss);
        } else {
            CreateEnemiesFromTable();
        }
        CreatePlayers();
    }
    // Applies in every mode. With minOfferUnitLevel 5 the floor is 4, so a highest Melee level of
    // 2 becomes 4 while a Ranger level of 7 stays. Bosses never raise these levels, so in boss
    // mode only the saved units and this floor count.
    const int floor = Consts::GameConfig::Instance().minOfferUnitLevel - 1;
    maxMeleeLevel = std::max(maxMeleeLevel, floor);
    maxRangerLevel = std::max(maxRangerLevel, floor);
    return {maxMeleeLevel, maxRangerLevel};
}

void GameController::CreateTestTeams() {
    _enemyTeam = std::make_shared<UnitList>();
    engine::GameObject* root = unitsRoot.get();
    if (!root) return;
    // Collected first: creating units adds objects under the same root.
    const auto bosses = root->GetComponentsInChildren<BossPlaceHolder>();
    const auto enemies = root->GetComponentsInChildren<EnemyPlaceHolder>();
    const auto players = root->GetComponentsInChildren<PlayerPlaceHolder>();
    // Only one kind of enemy marker is used: boss mode ignores the ordinary enemy markers, and the
    // other way round.
    if (isBossMode) {
        for (BossPlaceHolder* marker : bosses)
            CreateBossUnit(Data::BossData(marker->boss, marker->health, marker->dmg, 0, 0),
                           marker->transform().position());
    } else {
        for (EnemyPlaceHolder* marker : enemies)
            CreateUnit(marker->entity.level, marker->entity.race, marker->transform().position(),
                       engine::Vector3(1, 1, 1), Team::Enemy, false);
    }
    _playerTeam = std::make_shared<UnitList>();
    for (PlayerPlaceHolder* marker : players) {
        Unit* unit = CreateUnit(marker->entity.level, marker->entity.race, marker->transform().position(),
                                engine::Vector3(1, 1, 1), Team::Player, false);
        // A marker gives a position but no cell, so the unit is handed to the grid itself;
        // CreatePlayers knows the cell and places the unit there directly.
        if (unit && field) field->PlaceUnit(unit);
    }
}

void GameController::CreateEnemiesFromTable() {
    const std::optional<Data::LevelDOB> entry = Data::LevelManager::Instance().GetLevelData(currentLevel);
    if (entry) engine::Debug::LogDebug("Enemy formation of " + entry->ToString());
    // Returning here leaves _enemyTeam empty, which SettleEmptySide turns into a victory when
    // Fight is pressed, provided the player has a unit.
    if (!entry) {
        engine::Debug::LogWarning(fmt::format("Level {0} has no formation; no enemy stands", currentLevel));
        return;
    }
    const std::vector<std::string> slots = entry->ToList();
    for (size_t i = 0; i < slots.size(); ++i) {
        // An empty entry still uses up its index, because entry i stands on fieldEnemy->boxes[i].
        // In a list whose first entry is empty, the second still goes to boxes[1].
        if (slots[i].empty()) continue;
        const std::optional<UnitEntity> enemy = Data::LevelDOB::ParseSlot(slots[i]);
        if (!enemy) {
            engine::Debug::LogError(
                fmt::format("Level {0}, enemy slot {1}: \"{2}\" names no unit; skipped", currentLevel, i, slots[i]));
            continue;
        }
        // The size test comes before the indexing, so a table row longer than the scene's slots is
        // logged and skipped. A slot whose object is gone ends the same way.
        engine::GameObject* slot = fieldEnemy && i < fieldEnemy->boxes.size() ? fieldEnemy->boxes[i].get() : nullptr;
        if (!slot) {
            engine::Debug::LogError(
                fmt::format("Level {0}: the scene has no enemy slot {1}; skipped", currentLevel, i));
            continue;
        }
        // Only an enemy that was really made counts towards the offers.
        if (CreateUnit(enemy->level, enemy->race, slot->transform().position(), engine::Vector3(1, 1, 1), Team::Enemy,
                       false))
            RaiseOfferLevel(enemy->race, enemy->level);
    }
}

void GameController::CreatePlayers() {
    for (const auto& [cellIndex, entity] : Records().SaveGameData.Units) {
        // A saved unit skipped in this loop stays in the record until the next Save, which
        // rebuilds the record from the cells and so drops it.
        PlaceBox* cell = field ? field->GetPlaceableBox(cellIndex) : nullptr;
        if (cellIndex < 0 || !cell) {
            engine::Debug::LogError(
                fmt::format("Saved unit on cell {0}: the grid has no such cell; skipped", cellIndex));
            continue;
        }
        Unit* unit = CreateUnit(entity.level, entity.race, cell->transform().position(), engine::Vector3(1, 1, 1),
                                Team::Player, false);
        if (!unit) continue;
        // Save reads units back from their cells, so being under unitsRoot at the right position
        // is not enough to stay in the record.
        cell->PlaceUnit(unit);
        RaiseOfferLevel(entity.race, entity.level);
    }
}

void GameController::RaiseOfferLevel(Race race, int level) {
    // Bound by reference so that one update serves both fields; every race other than Melee counts
    // as Ranger. Levels 3, 5, 4 of one race leave 5.
    int& highest = race == Race::Melee ? maxMeleeLevel : maxRangerLevel;
    highest = std::max(highest, level);
}

// --- making units ------------------------------------------------------------------------------

Unit* GameController::CreateUnit(int level, Race race, engine::Vector3 position, engine::Vector3 /*scale*/, Team team,
                                 bool isMerge) {
    engine::Debug::Log("Unit CreateUnits");
    const UnitManager* catalogue = UnitManager::Instance();
    // All requirements are tested before anything is spawned. A missing template or a missing
    // unitsRoot also lands here, so the log can report IsLoadSuccess as True.
    if (!catalogue || !catalogue->GetUnit(level, race) || !unitsRoot) {
        engine::Debug::LogError(
            fmt::format("IsLoadSuccess: {0}", catalogue && catalogue->IsLoadSuccess() ? "True" : "False"));
        engine::Debug::LogError(fmt::format("level: {0}, race: {1}", level, RaceName(race)));
        return nullptr;
    }
    Unit* unit = SpawnUnit(level, race, position, team);
    if (!unit) return nullptr;
    SetUpUnit(*unit, team);

    // isMerge adds only the sound. The creation effect plays for each player unit made under a
    // main controller, those restored from the saved grid included.
    if (team == Team::Player && _isHasMainController) {
        if (isMerge) PlaySound("Audios/Merge");
        if (LevelBase* levelBase = _levelBase.get(); levelBase && levelBase->createUnitEffect)
            engine::PoolManager::Instance().Spawn(levelBase->createUnitEffect.get(), position,
                                                  engine::math::Identity());
    }
    return unit;
}

void GameController::SetUpUnit(Unit& unit, Team team) {
    if (team == Team::Enemy) {
        unit.RequestAHealthbar(EnemyHealthBarManager.get());
        // The half turn is applied on top of the template's own rotation instead of replacing it:
        // a template turned 30 degrees about the vertical axis ends at 210.
        unit.transform().SetRotation(engine::math::Euler(0, 180, 0) * unit.transform().rotation());
        _enemyTeam->emplace_back(&unit);
    } else {
        MyFunc::ChangeLayers(unit.gameObject(), Unit::UnitLayer());
        unit.RequestAHealthbar(PlayerHealthBarManager.get());
    }
}

void GameController::CreateBossUnit(const Data::BossData& data) {
    engine::Debug::Log(fmt::format("Create boss unit with data: {0}", data.ToString()));
    // Boss positions count from 1, so position 1 is boxes[0]. Position 0 would wrap to a huge
    // unsigned index here; the position >= 1 test below rejects it before the slot is used.
    const size_t slot = static_cast<size_t>(data.position - 1);
    engine::GameObject* marker =
        fieldEnemy && data.position >= 1 && slot < fieldEnemy->boxes.size() ? fieldEnemy->boxes[slot].get() : nullptr;
    if (!marker) {
        engine::Debug::LogError(
            fmt::format("Boss {0}: the scene has no enemy slot {1}; skipped", data.id, data.position));
        return;
    }
    CreateBossUnit(data, marker->transform().position());
}

void GameController::CreateBossUnit(const Data::BossData& data, engine::Vector3 position) {
    const BossManager* bosses = BossManager::Instance();
    Unit* original = bosses ? bosses->GetBoss(data.id) : nullptr;
    engine::GameObject* root = unitsRoot.get();
    if (!original || !root) {
        engine::Debug::LogWarning(fmt::format("Boss {0} has no template; skipped", data.id));
        return;
    }
    engine::GameObject* go = engine::Instantiate(original->gameObject(), &root->transform());
    Unit* unit = go ? go->GetComponent<Unit>() : nullptr;
    if (!unit) return;
    // Bosses are cloned here without going through SpawnUnit, so tag, position and team have to be
    // set by hand.
    go->SetTag(Entity::TeamTag(Team::Enemy));
    go->transform().SetPosition(position);
    unit->team = Team::Enemy;
    // Starts from a copy of the template's stats so that values the boss table does not give are
    // kept; a template without stats starts from the defaults.
    Data::UnitStat stat = unit->stat.value_or(Data::UnitStat{});
    stat.health = data.health;
    stat.damage = data.dmg;
    stat.attackRate = static_cast<float>(data.attackRate);
    // Stored before SetUpUnit, so the health bar is requested for a unit that already has the
    // table's health.
    unit->stat = stat;
    SetUpUnit(*unit, Team::Enemy);
}

void GameController::RemapReferences(const engine::CloneMap& map) {
    // The base class remaps its own references first. A scene reference added to this class needs
    // a line here, or a cloned controller would keep pointing at the original's object.
    BattleController::RemapReferences(map);
    map.Remap(field);
    map.Remap(buyBeastGemButton);
    map.Remap(buyBeastPriceText);
    map.Remap(buyHumanGemButton);
    map.Remap(buyHumanPriceText);
}

}  // namespace Puzzle

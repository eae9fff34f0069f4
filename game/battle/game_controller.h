#pragma once
// The battle controller of a level scene ("LevelBase", "LevelBoss"): builds the enemy
// team from the level table (or the boss table) and the player's team from the saved
// grid, lets the player buy, merge and arrange units, runs the battle when Fight is
// pressed and settles it when one side has no living unit. One battle per controller:
// the next scene brings a fresh one.
//
// Phases: loading (catalogue loading, teams not built) -> arranging (teams stand; the
// grid, purchases, formation and delete mode work; every grid change is saved with
// Save) -> fighting (IsPlaying) -> settled (outcome decided, popups pending). Only a
// death decides a battle, so a side with nobody in it when Fight is pressed has lost
// at once.
//
// Timeline after the last death of a side:
//   0 s     outcome; callbacks cut; health bars hidden; confetti (victory); win/lose sound
//   0.25 s  every pooled object (floating numbers, effects, shots) goes back to the pool
//   2 s     the fade panel starts closing (0.5 s)
//   2.5 s   time scale back to 1 and the result popup (both with a main controller)
//
// Without a main controller (a level scene opened on its own) the controller still
// builds, buys (units are free: the gem buttons show as affordable and place units at
// no cost; the video buttons place theirs and the formation runs without a video),
// fights and settles; it opens no popup, reports nothing to the HUD, and writes the
// game record itself when the application pauses or quits, since no main controller
// does it.
//
// Sections of the implementation: battle_controller.cpp (hits, deaths, outcome and its
// timeline, shared with the demonstration), game_controller.cpp (creation, start-up,
// building the teams, making units), game_controller_battle.cpp (Fight, result popups,
// button groups), game_controller_purchase.cpp (purchases, buttons, first unlock),
// game_controller_formation.cpp (automatic formation, delete mode, queries).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/health_bar_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/battle/battle_controller.h"
#include "game/battlefield/field.h"
#include "game/battlefield/field_enemy.h"
#include "game/battlefield/field_host.h"
#include "game/battlefield/unit.h"
#include "game/common/base_controller.h"
#include "game/common/race.h"
#include "game/common/unit_entity.h"
#include "game/data/tables/boss_data.h"

namespace Puzzle {

class LevelBase;

class GameController final : public engine::ComponentOf<GameController, BattleController>, public IFieldHost {
public:
    // --- set in the scene (with those of BattleController) ----------------------------
    engine::Ref<Field> field;  // 15 cells
    engine::Ref<engine::ui::Button> buyBeastGemButton;
    engine::Ref<engine::ui::Text> buyBeastPriceText;
    engine::Ref<engine::ui::Button> buyHumanGemButton;
    engine::Ref<engine::ui::Text> buyHumanPriceText;
    bool isTestMode = false;  // teams from the placeholders under unitsRoot
    bool isBossMode = false;  // the enemy team is the level's bosses

    // --- state (with that of BattleController) -------------------------------------------
    // Highest level of each race among the enemies and the saved units, at least
    // minOfferUnitLevel - 1; they select the unit offers.
    int maxMeleeLevel = 0;
    int maxRangerLevel = 0;
    // 1-based number of the level being played; 0 in test mode.
    int currentLevel = 0;
    // The sort order of the automatic formation.
    std::vector<Entity::Race> _raceOrder{Entity::Race::Melee, Entity::Race::Ranger};

    // --- battle (game_controller.cpp, game_controller_battle.cpp) -------------------------
    bool IsPlaying() const override { return _isPlaying; }
    // Builds both teams; returns (max Melee level, max Ranger level) for the offers.
    std::pair<int, int> CreateUnits();
    // The saved grid's units on their cells.
    void CreatePlayers();
    // A unit of the catalogue template for (level, race) under unitsRoot at `position`,
    // tagged and set up for `team` (enemies join _enemyTeam; player units do not join
    // _playerTeam until Fight). `scale` is not used: a unit's scale is 1 + 0.05 x level.
    // None, with two logged errors, when the catalogue has no such template.
    Unit* CreateUnit(int level, Entity::Race race, engine::Vector3 position, engine::Vector3 scale, Entity::Team team,
                     bool isMerge) override;
    // A boss on the enemy slot its data names, with the table's health, damage and
    // attack rate; nothing (logged) without a template or a slot.
    void CreateBossUnit(const Data::BossData& data);
    void CreateBossUnit(const Data::BossData& data, engine::Vector3 position);
    // Starts the battle (the Fight button).
    void Fight();
    // Also hides the health bars.
    void Clear() override;
    // Writes the grid into SaveGameData.Units (in memory).
    void Save() override;
    // Loads the active scene again.
    void Restart();
    void SetUIFight();
    void SetUIDefault();
    void ActiveButtonGroup();
    void HideUnit();
    void ShowUnit();
    engine::Routine YieldShowOffer();

    // --- purchase and merging (game_controller_purchase.cpp) -------------------------------
    // The purchase handlers of the four buttons.
    void BuyBeastByGem() { BuyByGem(Entity::Race::Melee); }
    void BuyHumanByGem() { BuyByGem(Entity::Race::Ranger); }
    void BuyBeastByVideo() { BuyByVideo(Entity::Race::Melee); }
    void BuyHumanByVideo() { BuyByVideo(Entity::Race::Ranger); }
    // A new unit on the first empty cell, recorded as owned and unlocked; false when the
    // grid is full (or the unit cannot be made).
    bool TryBuyUnit(int level, Entity::Race race);
    // Prices, and which purchase buttons show (see game_controller_purchase.cpp).
    void UpdateButtonStatus() override;
    // A merge into a level never owned: the level is unlocked, the unit made and saved,
    // and the 5-second presentation runs before the unlock card.
    void CreateNewUnit(int level, Entity::Race race, PlaceBox* cell) override;
    void SetUINewUnit();
    void TurnOffUINewUnit();

    // --- formation, delete mode, queries (game_controller_formation.cpp) -------------------
    // The formation button: free while free uses last (or before the introduction),
    // otherwise for a rewarded video.
    void OnAutoFormatButton();
    // Melee to row 3 first, Rangers to row 1 first, each in random order; then Save.
    void AutoFormation();
    void UpdateFormationFreeCount();
    void ActiveDeleteMode();
    void SetUIDelete();
    void StopDeleteMode();
    // The unit on that cell, or none.
    Unit* GetUnit(int placeBoxId) const;
    // The first unit of _playerTeam with that race (filled by Fight), or none.
    Unit* GetFirstUnit(Entity::Race race) const;

    // The teams are built (the loading phase is over).
    bool isReady() const { return _isReady; }
    // True while the first-unlock presentation runs.
    bool isShowingNewUnit() const { return _isShowingNewUnit; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void RemapReferences(const engine::CloneMap& map) override;

    static constexpr float kFightZoom = 7.5f;
    static constexpr float kZoomTime = 0.5f;
    static constexpr float kTutorialDelay = 0.25f;

private:
    engine::Routine StartRoutine();
    // The level's tutorials (TutorialManager::CheckTutorial), kTutorialDelay of unscaled
    // time after the teams stand; with a main controller only.
    engine::Routine DelayCheckTutorial();
    void WireButtons();
    void CreateEnemiesFromTable();
    void CreateTestTeams();
    // Health bar, facing and layer of a new unit; an enemy joins _enemyTeam.
    void SetUpUnit(Unit& unit, Entity::Team team);
    void RaiseOfferLevel(Entity::Race race, int level);
    void ShowResultLater(Outcome outcome) override;
    engine::Routine DelayShowPopupVictory(float delay);
    engine::Routine DelayShowPopupDefeat(float delay);
    // Decides a battle whose side is empty from the start (nothing would ever die).
    bool SettleEmptySide();

    void BuyByGem(Entity::Race race);
    void BuyByVideo(Entity::Race race);
    // Gems suffice for `price`; always true without a main controller (units are free).
    bool CanAfford(std::optional<int64_t> price) const;
    void ShowAlert(const std::string& message) const;
    void SetOfferAnchorsShown(bool shown);
    // Fight, the purchase buttons, the offers, formation and delete mode: what the
    // fight, delete mode and the unlock presentation all hide.
    void HideArrangingButtons();
    void StartShowOffer();
    void PlayUnlockEffect(Unit& newUnit, PlaceBox& cell);

    // The teams are built: Fight and the purchases work from then on.
    bool _isReady = false;
    bool _isShowingNewUnit = false;
    bool _fightShownBeforeNewUnit = true;
    // Raised whenever the offer anchors are hidden, so that an earlier YieldShowOffer
    // still waiting cannot show them again.
    int _offerEpoch = 0;
};

}  // namespace Puzzle

#pragma once
// Base of the two battle controllers, the level's (GameController) and the
// demonstration's (GameFakeController): the scene references both have, both teams,
// and the battle from Fight to its settling, with the timeline after the last death of
// a side (see game_controller.h). A derived controller adds its grid, builds the
// teams, decides what Fight shows and hides, and opens the result popup.
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/health_bar_manager.h"
#include "engine/ui/button.h"
#include "game/battlefield/field_enemy.h"
#include "game/battlefield/unit.h"
#include "game/common/base_controller.h"

namespace Controllers {
class IAppParts;
class PopupController;
class UIGameController;
}  // namespace Controllers

namespace Puzzle {

class LevelBase;
class RewardController;

class BattleController : public Controllers::BaseController {
public:
    enum class Outcome { Victory, Defeat };

    // --- set in the scene ----------------------------------------------------------------
    engine::Ref<engine::GameObject> unitsRoot;  // parent of every unit of both teams
    engine::Ref<FieldEnemy> fieldEnemy;         // 15 enemy slots
    engine::Ref<engine::HealthBarManager> PlayerHealthBarManager;
    engine::Ref<engine::HealthBarManager> EnemyHealthBarManager;
    engine::Ref<engine::ui::Button> fightButton;

    // --- state ----------------------------------------------------------------------------
    // Living units of each side during a battle; shared with the units of the other side,
    // which pick their targets from them.
    std::shared_ptr<UnitList> _playerTeam = std::make_shared<UnitList>();
    std::shared_ptr<UnitList> _enemyTeam = std::make_shared<UnitList>();
    engine::Ref<LevelBase> _levelBase;
    bool _isHasMainController = false;
    bool _isPlaying = false;
    // Hits taken so far by each unit: where its next damage number starts.
    std::unordered_map<engine::ObjectId, int> _hitNumbers;
    static constexpr int kNumberColumns = 3;
    static constexpr int kNumberRows = 2;
    static constexpr float kNumberStepX = 0.95f;
    static constexpr float kNumberStepY = 0.5f;
    static constexpr float kNumberHeight = 1.2f;
    // Numbers in the air, so that a new one starts clear of them on screen.
    // Each with where it was last seen on screen: projected again only when it or the
    // camera moved (a crowd's hits in one frame project each number once).
    struct LiveNumber {
        engine::Ref<engine::GameObject> number;
        engine::Vector3 onScreen{0};
        uint32_t seenAt = 0;  // the number's world version when projected
        bool projected = false;
    };
    std::vector<LiveNumber> _liveNumbers;
    // What the projections were made with: the camera, its pose and its view.
    struct NumbersView {
        engine::ObjectId camera = engine::kNoObject;
        uint32_t pose = 0;
        float fieldOfView = 0, narrowestAspect = 0, orthographicSize = 0;
        int width = 0, height = 0;
        bool orthographic = false;
        friend bool operator==(const NumbersView&, const NumbersView&) = default;
    };
    NumbersView _numbersView;
    std::vector<size_t> _toProject;              // ClearOfLiveNumbers' numbers to project again,
    std::vector<engine::Vector3> _liveOnScreen;  // and where they stand, then on screen
    static constexpr int kNumberLift = 6;        // row steps a number may be lifted by, itself included
    // `at` lifted by row steps until its room on screen covers no number in the air.
    engine::Vector3 ClearOfLiveNumbers(engine::Vector3 at);

    // The running app's parts when a main controller was there at Awake; none otherwise.
    Controllers::IAppParts* Parts() const;
    // The HUD and the popups among them; none without them.
    Controllers::UIGameController* Hud() const;
    Controllers::PopupController* Popups() const;
    // The lucky reward of the main controller; none without one.
    RewardController* LuckyReward() const;

    // The rising number of the attacker's damage (with a main controller).
    void OnUnitHitHandle(Unit* unit, Unit* fromUnit);
    // The unit leaves its side; the last one of a side decides the battle.
    void OnUnitDieHandle(Unit* unit);
    void HandleVictory() { Settle(Outcome::Victory); }
    void HandleGameOver() { Settle(Outcome::Defeat); }
    // Cuts the battle callbacks of every unit, the fallen included; the pool is emptied
    // kPoolClearDelay later.
    virtual void Clear();
    // The battle has been decided.
    bool isSettled() const { return _isSettled; }

    void RemapReferences(const engine::CloneMap& map) override;

    static constexpr float kPoolClearDelay = 0.25f;
    static constexpr float kFadeOutDelay = 2.0f;
    static constexpr float kPopupDelay = 2.5f;

protected:
    BattleController() = default;
    BattleController(const BattleController&) = default;

    // The unit catalogue has loaded: the teams can be built.
    static bool CatalogueLoaded();
    static void PlaySound(const std::string& path);

    // Awake's shared part: the main controller (logged whether there is one) and the
    // scene's LevelBase.
    void FindMainController();
    // Fight's shared part: the player's team becomes every player unit under unitsRoot,
    // the battle is on, and every unit turns on its AI against the other side and
    // reports its hits and death here. Returns the units.
    std::vector<Unit*> JoinBattle();
    // A copy of the catalogue's template for (level, race) under unitsRoot at `position`,
    // tagged for `team`, of scale 1 + 0.05 x level, with the catalogue's stats; none
    // when the catalogue has no such template.
    Unit* SpawnUnit(int level, Entity::Race race, engine::Vector3 position, Entity::Team team) const;
    // Opens the result popup kPopupDelay after the outcome (called with a main controller).
    virtual void ShowResultLater(Outcome outcome) = 0;
    // Without a main controller there is no popup to open; a controller may end its scene
    // its own way (the demonstration starts over). Nothing by default.
    virtual void EndWithoutPopup() {}

    bool _isSettled = false;

private:
    void Settle(Outcome outcome);
    engine::Routine DelayClearPool();
    engine::Routine DelayFadeOut();
};

}  // namespace Puzzle

#pragma once
// The battle controller of the demonstration battle ("Demo"): both teams are laid out by
// hand with placeholders under unitsRoot, the player may move and merge the placed
// units on the reduced grid (FieldFake), presses Fight, and the battle is settled as in
// a level scene. No tables, offers, bosses, purchases or level numbers.
//
// Differences from GameController: the teams are built as soon as the unit catalogue is
// loaded (at once when it already is; a demonstration opened on its own waits for it),
// the health bars stay as they are, Fight neither logs a level start nor zooms nor
// changes the time scale, and a player unit of a level never owned opens the unlock
// card at once (with a main controller). The demonstration grid is saved into this
// controller (demoUnits), never into the player's saved grid, so a demonstration can
// never overwrite the player's own units.
#include <map>
#include <memory>

#include "engine/core/component.h"
#include "engine/render/health_bar_manager.h"
#include "engine/ui/button.h"
#include "game/battle/battle_timeline.h"
#include "game/battlefield/field_enemy.h"
#include "game/battlefield/field_fake.h"
#include "game/battlefield/field_fake_host.h"
#include "game/battlefield/unit.h"
#include "game/common/base_controller.h"
#include "game/common/unit_entity.h"

namespace Controllers {
class MainController;
}

namespace Puzzle {

class LevelBase;

class GameFakeController final : public engine::ComponentOf<GameFakeController, Controllers::BaseController>,
                                 public IFieldFakeHost {
public:
    engine::Ref<Controllers::MainController> MainController;  // found when created; may be none

    // --- set in the scene -----------------------------------------------------------------
    engine::Ref<engine::GameObject> unitsRoot;  // parent of the placeholders and of every unit
    engine::Ref<FieldFake> field;
    engine::Ref<FieldEnemy> fieldEnemy;
    engine::Ref<engine::HealthBarManager> PlayerHealthBarManager;
    engine::Ref<engine::HealthBarManager> EnemyHealthBarManager;
    engine::Ref<engine::ui::Button> fightButton;

    // --- state --------------------------------------------------------------------------------
    std::shared_ptr<UnitList> _playerTeam = std::make_shared<UnitList>();
    std::shared_ptr<UnitList> _enemyTeam = std::make_shared<UnitList>();
    engine::Ref<LevelBase> _levelBase;
    bool _isHasMainController = false;
    bool _isPlaying = false;

    bool IsPlaying() const override { return _isPlaying; }
    // A unit of the catalogue template under unitsRoot (see GameController::CreateUnit);
    // none without a template.
    Unit* CreateUnit(int level, Entity::Race race, engine::Vector3 position, engine::Vector3 scale,
                     Entity::Team team) override;
    void Fight();
    void OnUnitHitHandle(Unit* unit, Unit* fromUnit);
    void OnUnitDieHandle(Unit* unit);
    void HandleVictory();
    void HandleGameOver();
    void Clear();
    // Writes the demonstration grid into demoUnits.
    void Save() override;

    // The demonstration grid as last saved: cell index -> unit.
    const std::map<int, UnitEntity>& demoUnits() const { return _demoUnits; }
    // The placeholders' units stand (the catalogue was loaded).
    bool teamsBuilt() const { return _teamsBuilt; }
    // The battle has been decided.
    bool isSettled() const { return _isSettled; }

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    static constexpr float kPoolClearDelay = 0.25f;
    static constexpr float kFadeOutDelay = 2.0f;
    static constexpr float kPopupDelay = 2.5f;

private:
    engine::Routine BuildWhenLoaded();
    void BuildTeams();
    // Decides the battle: the shared timeline and, with a main controller, the result
    // popup 2.5 s on.
    void Settle(BattleTimeline::Outcome outcome);

    std::map<int, UnitEntity> _demoUnits;
    bool _teamsBuilt = false;
    bool _isSettled = false;
};

}  // namespace Puzzle

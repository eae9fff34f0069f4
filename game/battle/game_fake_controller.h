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
// never overwrite the player's own units. Opened on its own (no main controller, so no
// result popup), the demonstration starts over when the popup would have opened, 2.5 s
// after the outcome, instead of staying on the faded-out screen.
#include <map>

#include "game/battle/battle_controller.h"
#include "game/battlefield/field_fake.h"
#include "game/battlefield/field_fake_host.h"
#include "game/common/unit_entity.h"

namespace Puzzle {

class GameFakeController final : public engine::ComponentOf<GameFakeController, BattleController>,
                                 public IFieldFakeHost {
public:
    // Set in the scene, with those of BattleController; unitsRoot also holds the
    // placeholders.
    engine::Ref<FieldFake> field;

    bool IsPlaying() const override { return _isPlaying; }
    // A unit of the catalogue template under unitsRoot (see GameController::CreateUnit);
    // none without a template.
    Unit* CreateUnit(int level, Entity::Race race, engine::Vector3 position, engine::Vector3 scale,
                     Entity::Team team) override;
    void Fight();
    // Writes the demonstration grid into demoUnits.
    void Save() override;

    // The demonstration grid as last saved: cell index -> unit.
    const std::map<int, UnitEntity>& demoUnits() const { return _demoUnits; }
    // The placeholders' units stand (the catalogue was loaded).
    bool teamsBuilt() const { return _teamsBuilt; }

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine BuildWhenLoaded();
    void BuildTeams();
    // A tween rather than a routine: the demonstration leaves the time scale alone.
    void ShowResultLater(Outcome outcome) override;
    void EndWithoutPopup() override;

    std::map<int, UnitEntity> _demoUnits;
    bool _teamsBuilt = false;
};

}  // namespace Puzzle

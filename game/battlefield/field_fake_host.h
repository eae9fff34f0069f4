#pragma once
// What the demonstration grid asks of the demonstration battle controller.
#include "engine/core/math.h"
#include "game/common/race.h"

namespace Puzzle {

class Unit;

class IFieldFakeHost {
public:
    virtual ~IFieldFakeHost() = default;

    // True while the demonstration battle runs; the grid ignores input meanwhile.
    virtual bool IsPlaying() const = 0;
    // Writes the demonstration grid into the saved game; called after every drop.
    virtual void Save() = 0;
    // A new unit of that level and race at `position`; none without a template.
    virtual Unit* CreateUnit(int level, Entity::Race race, engine::Vector3 position, engine::Vector3 scale,
                             Entity::Team team) = 0;
};

}  // namespace Puzzle

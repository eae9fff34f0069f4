#pragma once
// A collection card of a unit level not reached yet: only the unit's picture, drawn as
// a silhouette by the card's look.
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "game/battlefield/unit.h"

namespace Components {

class UnitCardLocked final : public engine::ComponentOf<UnitCardLocked> {
public:
    engine::Ref<engine::ui::Image> avatar;

    void Init(const Puzzle::Unit& unit);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Components

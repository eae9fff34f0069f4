#pragma once
// A collection card of a unit level the player has reached: name, health, damage and
// picture.
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_stat.h"

namespace Components {

class UnitCard final : public engine::ComponentOf<UnitCard> {
public:
    engine::Ref<engine::ui::Text> unitName;
    engine::Ref<engine::ui::Text> unitHealth;
    engine::Ref<engine::ui::Text> unitDmg;
    engine::Ref<engine::ui::Image> avatar;

    // Health and damage stay as they are without a stat record.
    void Init(const Puzzle::Unit& unit, const Puzzle::Data::UnitStat* unitStat);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Components

#pragma once
// One unit offer: a unit of `race` and `level` earned by watching `adsRequired`
// rewarded videos. The offer manager sets the fields when it builds the offers; the
// battle controller shows a copy of the template (`parent`) beside the grid, and a
// press on that copy opens the offer popup, unless another popup is open.
//
// The stand shows the unit's picture, its level as the player counts it (level + 1),
// and, while offers are earned by videos, a video badge with "ADS(watched/required)",
// refreshed whenever the count changes.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"
#include "game/common/base_controller.h"
#include "game/common/race.h"

namespace Puzzle {

class UnitOffer final : public engine::ComponentOf<UnitOffer, Controllers::BaseController>,
                        public engine::ui::IPointerDownHandler {
public:
    static constexpr const char* TAP_SOUND = "Audios/LuckyReward";
    static constexpr int DEFAULT_ADS_REQUIRED = 10;

    // --- set when the offers are built -----------------------------------------------------
    engine::Ref<engine::Transform> parent;  // root of the offer template
    std::string offerKey;                   // key of the video count, unique among all offers
    Entity::Race race = Entity::Race::Melee;
    int level = 0;  // unit level offered, counted from 0
    int adsRequired = DEFAULT_ADS_REQUIRED;

    // --- the stand (set in the template) -----------------------------------------------------
    engine::Ref<engine::ui::Image> unitAvatar;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::GameObject> adsBadge;
    engine::Ref<engine::ui::Text> adsCountText;

    // The text of a video count: "ADS({0}/{1})".
    static std::string AdsCountText(int count, int required);

    // A press on the stand: opens the offer popup with this offer.
    void OnPointerDown(const engine::PointerEventData& event) override;

    void OnEnable() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Refresh();
    int _shownCount = -1;
};

}  // namespace Puzzle

#pragma once
// The unit collection, full screen: one tab per race (Beast = Melee, Human = Ranger),
// each a scroll view of one card per catalogue template in level order. Every level up
// to the highest the player has reached shows as unlocked, with its stats (even a
// level skipped on the way); the levels above it show as locked silhouettes. The cards
// are built anew on every show.
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/rewards/tab_button.h"
#include "game/rewards/unit_card.h"
#include "game/rewards/unit_card_locked.h"
#include "game/shell/popup_full_screen.h"

namespace Controllers {

class PopupCollection final : public engine::ComponentOf<PopupCollection, PopupFullScreen> {
public:
    engine::Ref<engine::GameObject> BeastTab;
    engine::Ref<engine::GameObject> HumanTab;
    engine::Ref<Components::TabButton> BeastTabButton;
    engine::Ref<Components::TabButton> HumanTabButton;
    engine::Ref<engine::ui::RectTransform> BeastTabContent;
    engine::Ref<engine::ui::RectTransform> HumanTabContent;
    engine::Ref<Components::UnitCard> unlockCardTemplate;
    engine::Ref<Components::UnitCardLocked> lockCardTemplate;
    engine::Ref<engine::ui::ScrollRect> scrollRectMelee;
    engine::Ref<engine::ui::ScrollRect> scrollRectRanger;

    // Builds the cards of both races, opens, and scrolls both views to the top.
    void Show() override;

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void BuildCards(Puzzle::Entity::Race race, engine::ui::RectTransform* content);
};

}  // namespace Controllers

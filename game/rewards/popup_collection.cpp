/*
 * Rebuilds the cards of both races from the unit catalogue each time the popup opens. Show empties
 * both tab contents, fills them through BuildCards, and only then opens the popup and resets the
 * scroll positions. BuildCards compares each unit's level with the highest one saved for its race
 * and picks the locked or the unlocked template by that.
 */
#include "game/rewards/popup_collection.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "game/battlefield/unit_manager.h"
#include "game/data/records/data_manager.h"

namespace Controllers {

using Puzzle::Entity::Race;

namespace {

// The children are gathered before the first one is destroyed, so the walk over the transform's
// child list is finished before that list changes.
void Clear(engine::ui::RectTransform* content) {
    if (!content) return;
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : content->transform().children()) children.push_back(child->gameObject());
    for (engine::GameObject* child : children) engine::DestroyImmediate(child);
}

// The highest level reached; -1 when none is recorded (every card locked).
int HighestOf(const std::vector<int>& unlocked) {
    // The list need not be sorted: {0, 3, 1} gives 3. The -1 lies below level 0, so even the first
    // unit compares as locked.
    return unlocked.empty() ? -1 : *std::max_element(unlocked.begin(), unlocked.end());
}

}  // namespace

void PopupCollection::Show() {
    Clear(BeastTabContent.get());
    Clear(HumanTabContent.get());
    BuildCards(Race::Melee, BeastTabContent.get());
    BuildCards(Race::Ranger, HumanTabContent.get());
    PopupFullScreen::Show();
    if (scrollRectMelee) scrollRectMelee->ScrollToTop();
    if (scrollRectRanger) scrollRectRanger->ScrollToTop();
}

void PopupCollection::BuildCards(Race race, engine::ui::RectTransform* content) {
    const Puzzle::UnitManager* units = Puzzle::UnitManager::Instance();
    if (!units || !content) return;
    const auto& save = Puzzle::Data::DataManager::Instance().SaveGameData;
    const int highest = HighestOf(race == Race::Melee ? save.beastUnlocked : save.humanUnlocked);
    const auto& list = race == Race::Melee ? units->MeleeList : units->RangerList;
    for (size_t i = 0; i < list.size(); ++i) {
        const Puzzle::Unit* unit = list[i].get();
        if (!unit) continue;
        // With a highest level of 3, levels 0 to 3 get the unlocked card and level 4 upwards the
        // locked one.
        if (unit->level > highest) {
            auto* card = engine::Instantiate(lockCardTemplate.get(), &content->transform());
            if (card) card->Init(*unit);
        } else {
            auto* card = engine::Instantiate(unlockCardTemplate.get(), &content->transform());
            // Stats are looked up by list position while the lock test uses unit->level, so the
            // catalogue has to keep level n at index n. Skipped null entries do not shift the
            // index.
            if (card) card->Init(*unit, units->GetUnitStat(static_cast<int>(i), race));
        }
    }
}

void PopupCollection::RemapReferences(const engine::CloneMap& map) {
    PopupFullScreen::RemapReferences(map);
    map.Remap(BeastTab);
    map.Remap(HumanTab);
    map.Remap(BeastTabButton);
    map.Remap(HumanTabButton);
    map.Remap(BeastTabContent);
    map.Remap(HumanTabContent);
    map.Remap(unlockCardTemplate);
    map.Remap(lockCardTemplate);
    map.Remap(scrollRectMelee);
    map.Remap(scrollRectRanger);
}

}  // namespace Controllers

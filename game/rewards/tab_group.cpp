/*
 * Selection works by reset and restyle: OnTabSelected first gives every subscribed tab its idle
 * look and hides its content, then dresses the chosen one. Showing the chosen content is left to
 * the button that was clicked.
 */
#include "game/rewards/tab_group.h"

#include <algorithm>

#include "game/rewards/tab_button.h"

namespace Components {

void TabGroup::Subscribe(TabButton* button) {
    if (!button) return;
    // A button that subscribes twice is held once, so a reset handles it once.
    const bool known = std::any_of(tabButtons.begin(), tabButtons.end(),
                                   [button](const engine::Ref<TabButton>& held) { return held.get() == button; });
    if (!known) tabButtons.emplace_back(button);
}

void TabGroup::OnTabSelected(TabButton* button) {
    ResetTabs();
    if (!button) return;
    if (engine::ui::Image* background = button->background.get()) {
        // In a group without an idle sprite ResetTabs has just switched this background off, so
        // setting the sprite alone would show nothing.
        background->SetEnabled(true);
        background->SetSprite(tabSelected);
    }
    if (engine::ui::Text* label = button->label()) label->SetColor(colorSelected);
    selectedTab = button;
}

void TabGroup::ResetTabs() {
    for (const engine::Ref<TabButton>& ref : tabButtons) {
        TabButton* button = ref.get();
        if (!button) continue;
        engine::ui::Image* background = button->background.get();
        if (!tabIdle.empty()) {
            if (background) background->SetSprite(tabIdle);
            if (engine::ui::Text* label = button->label()) label->SetColor(colorIdle);
        } else if (background) {
            background->SetEnabled(false);
        }
        if (button->tabContent) button->tabContent->SetActive(false);
    }
}

void TabGroup::RemapReferences(const engine::CloneMap& map) {
    for (auto& button : tabButtons) map.Remap(button);
    map.Remap(selectedTab);
}

}  // namespace Components

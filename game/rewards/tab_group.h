#pragma once
// A row of tabs: selecting one restyles every tab and shows only the selected tab's
// content. Tabs join the group themselves when they first become active.
//
// Styling: the selected tab's background shows `tabSelected` and its label
// `colorSelected`; the others show `tabIdle` and `colorIdle`, or, in a group without an
// idle image, have their background switched off.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Components {

class TabButton;

class TabGroup final : public engine::ComponentOf<TabGroup> {
public:
    std::vector<engine::Ref<TabButton>> tabButtons;  // filled as buttons subscribe
    std::string tabIdle;                             // sprite names of the tab background
    std::string tabSelected;
    engine::Color colorSelected = engine::Color::White();
    engine::Color colorIdle{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<TabButton> selectedTab;

    void Subscribe(TabButton* button);
    void OnTabSelected(TabButton* button);
    void ResetTabs();

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Components

/*
 * Keeps a list of weak references to toggles and switches them off through SetIsOn, either all but
 * one or the whole list. Dead references are skipped when reading and dropped when a toggle
 * registers or unregisters.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine::ui {

// Membership is rebuilt by the copied toggles registering themselves.
ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : ComponentOf<ToggleGroup>(other), allowSwitchOff(other.allowSwitchOff) {}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Removing the toggle first keeps it in the list once, however often it registers.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Loops over a copy because SetIsOn notifies listeners, and one that registers or unregisters
    // a toggle would invalidate iterators into toggles_.
    const auto copy = toggles_;
    for (const auto& ref : copy)
        if (Toggle* t = ref.get(); t && t != &toggle) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_)
        if (Toggle* t = ref.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool old = allowSwitchOff;
    allowSwitchOff = true;
    const auto copy = toggles_;
    for (const auto& ref : copy)
        if (Toggle* t = ref.get()) t->SetIsOn(false);
    allowSwitchOff = old;
}

}  // namespace engine::ui

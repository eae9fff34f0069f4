/*
 * Keeps an on/off state, its mark and its group in step. Clicks and setters meet in Set, which may
 * refuse a change and otherwise updates the group, the mark and the listeners in that order. The
 * group is told of this toggle only while it is active, so OnEnable registers it and OnDisable
 * takes it out.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {

Toggle::Toggle(const Toggle& other)
    : ComponentOf<Toggle, Selectable>(other),
      IPointerClickHandler(other),
      isOn_(other.isOn_),
      graphic_(other.graphic_),
      group_(other.group_) {}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    // The last toggle on in a strict group stays on.
    if (!value && g && !g->allowSwitchOff && isActiveAndEnabled() && g->ActiveToggles().size() == 1) return;
    // Stored before the group is told: with this toggle already counted as on, the other one is
    // not the last and may switch off in a strict group. The other toggle notifies its listeners
    // even when this call is silent.
    isOn_ = value;
    if (value && g && isActiveAndEnabled()) g->NotifyToggleOn(*this);
    ShowMark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowMark();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && isActiveAndEnabled()) old->UnregisterToggle(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic_.get()) {
        Color t = mark->tint();
        t.a = isOn_ ? 1.0f : 0.0f;
        mark->SetTint(t);
    }
}

void Toggle::OnPointerClick(const PointerEventData& event) {
    if (event.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        // Registering comes first, so that this toggle is counted when the one already on checks
        // whether it may switch off.
        g->RegisterToggle(*this);
        if (isOn_) g->NotifyToggleOn(*this);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(graphic_);
    map.Remap(group_);
}

}  // namespace engine::ui

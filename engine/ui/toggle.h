#pragma once
// An on/off control. A click flips `isOn` and raises `onValueChanged(isOn)`; the mark
// graphic shows while on. In a ToggleGroup, turning one toggle on turns the others off.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {

class Toggle final : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    Toggle() = default;
    // Listeners added at run time are not copied.
    Toggle(const Toggle& other);

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear of a change.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    // The mark shown while on (faded out by its tint while off).
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    Event<bool> onValueChanged;

    void OnPointerClick(const PointerEventData& event) override;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(bool value, bool notify);
    void ShowMark();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui

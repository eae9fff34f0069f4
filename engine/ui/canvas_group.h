#pragma once
// Settings for a whole subtree of UI: `alpha` multiplies the alpha of every graphic
// below, `interactable` false disables every selectable below, `blocksRaycasts` false
// lets the pointer through every graphic below. Groups nest (their effects combine)
// unless a group sets `ignoreParentGroups`.
#include "engine/core/component.h"

namespace engine::ui {

class CanvasGroup final : public ComponentOf<CanvasGroup> {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// What the enabled groups above (and on) an object add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined state of the groups on `transform` and its ancestors.
    static GroupState At(const Transform& transform);
    // Applies one more group below the ones already combined.
    void Apply(const CanvasGroup& group);
};

}  // namespace engine::ui

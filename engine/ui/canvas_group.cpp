#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

void GroupState::Apply(const CanvasGroup& group) {
    if (group.ignoreParentGroups()) *this = GroupState{};
    alpha *= group.alpha();
    interactable = interactable && group.interactable();
    blocksRaycasts = blocksRaycasts && group.blocksRaycasts();
}

GroupState GroupState::At(const Transform& transform) {
    // Groups apply from the top down, so collect the chain first.
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = &transform; t; t = t->parent()) {
        bool stop = false;
        const auto onObject = t->gameObject()->GetComponents<CanvasGroup>();
        for (auto it = onObject.rbegin(); it != onObject.rend(); ++it) {
            if (!(*it)->enabled()) continue;
            groups.push_back(*it);
            stop = stop || (*it)->ignoreParentGroups();
        }
        if (stop) break;
    }
    GroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) state.Apply(**it);
    return state;
}

}  // namespace engine::ui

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
    // Groups apply from the top down, so collect the chain first. Every selectable asks
    // this every frame: the list is kept between calls (nothing here calls out).
    thread_local std::vector<const CanvasGroup*> groups;
    groups.clear();
    for (const Transform* t = &transform; t; t = t->parent()) {
        bool stop = false;
        const auto& components = t->gameObject()->components();
        for (auto it = components.rbegin(); it != components.rend(); ++it) {
            const CanvasGroup* group = detail::ComponentAs<CanvasGroup>(it->get());
            if (!group || !(*it)->alive() || !group->enabled()) continue;
            groups.push_back(group);
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) break;
    }
    GroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) state.Apply(**it);
    return state;
}

}  // namespace engine::ui

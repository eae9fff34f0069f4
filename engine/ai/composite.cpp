/*
 * Owns the children in order; a child must not be null, and its reference survives later
 * additions.
 */
#include "engine/ai/composite.h"

namespace engine::ai {

Task& Composite::AddChild(std::unique_ptr<Task> child) {
    children_.push_back(std::move(child));
    return *children_.back();
}

void Composite::AbortRunningChildren() {
    for (auto& child : children_) child->Abort();
}

}  // namespace engine::ai

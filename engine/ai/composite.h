#pragma once
// Base of tasks with an ordered list of children (Sequence, Selector, Parallel, ...).
#include <memory>
#include <utility>
#include <vector>

#include "engine/ai/task.h"

namespace engine::ai {

class Composite : public Task {
public:
    // Adds a child at the end. Build the tree before it is initialised and ticked.
    Task& AddChild(std::unique_ptr<Task> child);
    template <class T, class... Args>
    T& AddChild(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddChild(std::move(owned));
        return ref;
    }

    size_t childCount() const override { return children_.size(); }
    Task* childAt(size_t index) const override { return index < children_.size() ? children_[index].get() : nullptr; }

protected:
    // Stops every child still running (their OnEnd runs).
    void AbortRunningChildren();

    std::vector<std::unique_ptr<Task>> children_;
};

}  // namespace engine::ai

#pragma once
// Base of tasks with exactly one child whose result they change or repeat.
// A decorator without a child reports Failure.
#include <memory>
#include <utility>

#include "engine/ai/task.h"

namespace engine::ai {

class Decorator : public Task {
public:
    // Sets (replacing) the child. Build the tree before it is initialised and ticked.
    Task& SetChild(std::unique_ptr<Task> child);
    template <class T, class... Args>
    T& SetChild(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        SetChild(std::move(owned));
        return ref;
    }
    Task* child() const { return child_.get(); }

    size_t childCount() const override { return child_ ? 1 : 0; }
    Task* childAt(size_t index) const override { return index == 0 ? child_.get() : nullptr; }

protected:
    std::unique_ptr<Task> child_;
};

}  // namespace engine::ai

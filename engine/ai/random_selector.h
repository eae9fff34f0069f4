#pragma once
#include <vector>

#include "engine/ai/composite.h"

namespace engine::ai {

/// @brief A Selector that tries its children in an order shuffled each time it starts
/// (with the shared, seedable Random). Returns Success as soon as a child succeeds,
/// Running while the current child runs, Failure when every child failed. No children:
/// Failure.
class RandomSelector : public Composite {
protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    std::vector<size_t> order_;
    size_t current_ = 0;
};

}  // namespace engine::ai

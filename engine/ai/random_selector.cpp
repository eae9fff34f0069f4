/*
 * Shuffles child indices on start, then tries children in that order until one does not fail.
 */
#include "engine/ai/random_selector.h"

#include <numeric>
#include <utility>

#include "engine/core/random.h"

namespace engine::ai {

void RandomSelector::OnStart() {
    const size_t n = children_.size();
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), size_t{0});
    // Writing i + 1 < n avoids the wrap-around of n - 1 when there are no children.
    for (size_t i = 0; i + 1 < n; ++i) {
        const auto j = static_cast<size_t>(Random::Range(static_cast<int>(i), static_cast<int>(n)));
        std::swap(order_[i], order_[j]);
    }
    current_ = 0;
}

TaskStatus RandomSelector::OnUpdate() {
    // current_ persists between ticks, so a Running child is resumed, while failed ones are passed
    // over within the same tick.
    while (current_ < order_.size()) {
        const TaskStatus result = children_[order_[current_]]->Tick();
        if (result != TaskStatus::Failure) return result;
        ++current_;
    }
    return TaskStatus::Failure;
}

}  // namespace engine::ai

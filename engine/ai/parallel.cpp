/*
 * Remembers each child's result from OnStart on, so finished children are not ticked again while
 * the others go on over later ticks.
 */
#include "engine/ai/parallel.h"

namespace engine::ai {

void Parallel::OnStart() { results_.assign(children_.size(), TaskStatus::Inactive); }

TaskStatus Parallel::OnUpdate() {
    const size_t n = children_.size();
    size_t succeeded = 0;
    size_t failed = 0;
    for (TaskStatus r : results_) {
        succeeded += r == TaskStatus::Success;
        failed += r == TaskStatus::Failure;
    }
    auto decided = [&]() -> TaskStatus {
        // Failure is tested first and wins when both policies hold. The failed > 0 test keeps an
        // empty list, where failed == n is 0 == 0, from counting as failed.
        if (failed > 0 && (failurePolicy == Policy::RequireOne || failed == n)) return TaskStatus::Failure;
        if (successPolicy == Policy::RequireAll ? succeeded == n : succeeded > 0) return TaskStatus::Success;
        return TaskStatus::Running;
    };
    if (const TaskStatus early = decided(); early != TaskStatus::Running) return early;

    for (size_t i = 0; i < n; ++i) {
        if (results_[i] == TaskStatus::Success || results_[i] == TaskStatus::Failure) continue;
        results_[i] = children_[i]->Tick();
        succeeded += results_[i] == TaskStatus::Success;
        failed += results_[i] == TaskStatus::Failure;
        if (const TaskStatus result = decided(); result != TaskStatus::Running) {
            AbortRunningChildren();
            return result;
        }
    }
    // With both policies RequireAll, two successes and one failure out of three satisfy neither,
    // so this ends the task.
    return succeeded + failed == n ? TaskStatus::Failure : TaskStatus::Running;
}

}  // namespace engine::ai

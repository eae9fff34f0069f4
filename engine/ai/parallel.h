#pragma once
#include <vector>

#include "engine/ai/composite.h"

namespace engine::ai {

/// @brief Ticks every unfinished child once per tick, in order. Returns Success once
/// the success policy holds (one child succeeded, or all did), Failure once the failure
/// policy holds (one child failed, or all did), checked after each child; the children
/// still running are then stopped (OnEnd) and later ones are not ticked. Otherwise
/// Running. When every child has finished and neither policy holds (mixed results with
/// both policies "All"), Failure. Defaults: success All, failure One. No children:
/// Success with success policy All, else Failure.
class Parallel : public Composite {
public:
    enum class Policy { RequireOne, RequireAll };

    Policy successPolicy = Policy::RequireAll;
    Policy failurePolicy = Policy::RequireOne;

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    std::vector<TaskStatus> results_;
};

}  // namespace engine::ai

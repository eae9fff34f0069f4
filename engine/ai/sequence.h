#pragma once
#include "engine/ai/composite.h"

namespace engine::ai {

/// @brief Runs its children one after another, in order, within one tick as long as
/// they finish at once. Returns Failure as soon as a child fails (the rest do not run),
/// Running while the current child runs (it resumes there on the next tick), and Success
/// when every child succeeded. No children: Success.
class Sequence : public Composite {
protected:
    void OnStart() override { current_ = 0; }
    TaskStatus OnUpdate() override;

private:
    size_t current_ = 0;
};

}  // namespace engine::ai

#pragma once
#include "engine/ai/composite.h"

namespace engine::ai {

/// @brief Tries its children in order until one does not fail. Returns Success as soon
/// as a child succeeds (the rest do not run), Running while the current child runs (it
/// resumes there on the next tick), and Failure when every child failed. No children:
/// Failure.
class Selector : public Composite {
protected:
    void OnStart() override { current_ = 0; }
    TaskStatus OnUpdate() override;

private:
    size_t current_ = 0;
};

}  // namespace engine::ai

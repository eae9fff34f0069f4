/*
 * Owns the single child; a new one destroys the old and must not be null.
 */
#include "engine/ai/decorator.h"

namespace engine::ai {

Task& Decorator::SetChild(std::unique_ptr<Task> child) {
    child_ = std::move(child);
    return *child_;
}

}  // namespace engine::ai

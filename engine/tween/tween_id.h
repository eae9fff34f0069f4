#pragma once
// The identity of a tween: a slot of the tween manager and that slot's generation.
// A stale id (its tween ended and the slot was reused) never matches the new tween.
#include <cstdint>

namespace engine {

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no tween
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

enum class LoopType {
    Restart,  // every loop plays from the start
    Yoyo,     // every other loop plays backwards
};

}  // namespace engine

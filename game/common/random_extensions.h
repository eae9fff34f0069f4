#pragma once
// 64-bit draws on the engine's generator.
#include <cstdint>
#include <string_view>

#include "engine/core/random.h"

namespace Utils {

class RandomExtensions {
public:
    static constexpr std::string_view kBadRangeMessage =
        "Max must be greater than min when inclusiveUpperBound is false, and greater than or equal to when true";

    // Uniform in [min, max), or [min, max] when `inclusiveUpperBound`; the whole 64-bit
    // range is allowed. An empty range (max <= min, or max < min when inclusive) is a
    // caller's mistake: it logs kBadRangeMessage as an error and returns min, since no
    // exception may reach the frame that called it.
    static int64_t NextLong(engine::Rng& rng, int64_t min, int64_t max, bool inclusiveUpperBound = false);
};

}  // namespace Utils

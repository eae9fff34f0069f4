#include "game/common/random_extensions.h"

#include "engine/core/log.h"

namespace Utils {

int64_t RandomExtensions::NextLong(engine::Rng& rng, int64_t min, int64_t max, bool inclusiveUpperBound) {
    if (inclusiveUpperBound ? max < min : max <= min) {
        engine::Debug::LogError(kBadRangeMessage);
        return min;
    }
    // Unsigned arithmetic: the width of [INT64_MIN, INT64_MAX] does not fit a signed value.
    const uint64_t width = static_cast<uint64_t>(max) - static_cast<uint64_t>(min) + (inclusiveUpperBound ? 1u : 0u);
    // A width of 0 here means the full 2^64 values.
    const uint64_t offset = width == 0 ? rng.NextU64() : rng.Below(width);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + offset);
}

}  // namespace Utils

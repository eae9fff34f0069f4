#pragma once
// Gem arithmetic in signed 64 bits. An amount that would leave the range stops at its
// edge instead of wrapping, so a huge price stays huge rather than turning negative.
#include <cstdint>
#include <limits>

namespace Puzzle::Data {

constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

constexpr int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

}  // namespace Puzzle::Data

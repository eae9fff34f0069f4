#pragma once

#include <array>
#include <bit>

namespace engine {

// Bit for bit equality of two plain values: +0 and -0 differ, and a NaN equals a NaN of
// the same bits. For caches that keep a result while its inputs are written unchanged.
template <class T>
bool SameBits(const T& a, const T& b) {
    using Bytes = std::array<unsigned char, sizeof(T)>;
    return std::bit_cast<Bytes>(a) == std::bit_cast<Bytes>(b);
}

}  // namespace engine

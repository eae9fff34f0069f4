#pragma once

#include <array>
#include <cstring>
#include <type_traits>

namespace engine {

// Bit for bit equality of two plain values: +0 and -0 differ, and a NaN equals a NaN of
// the same bits. For caches that keep a result while its inputs are written unchanged.
// The bytes are copied out rather than cast: the browser build's library has no
// std::bit_cast.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::array<unsigned char, sizeof(T)> x{}, y{};
    std::memcpy(x.data(), &a, sizeof(T));
    std::memcpy(y.data(), &b, sizeof(T));
    return x == y;
}

}  // namespace engine

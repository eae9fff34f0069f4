#pragma once
// Four floats as one value, for the hot exact tests (GCC and Clang vector extensions: SSE
// on x86, NEON on ARM). Each lane computes exactly what the scalar code computes, so the
// results are the same bit for bit; only moving lanes between vectors is done, never a
// sum across them.
namespace engine::lanes {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

// |v| per lane, as std::abs does it: the sign bit cleared (vector casts keep the bits).
inline Lanes Abs(Lanes v) {
    const LaneMask noSign{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    return (Lanes)((LaneMask)v & noSign);
}

// Per lane: `mask ? a : b`, with `mask` from a comparison (all bits set or clear).
inline Lanes Select(LaneMask mask, Lanes a, Lanes b) { return (Lanes)((mask & (LaneMask)a) | (~mask & (LaneMask)b)); }

}  // namespace engine::lanes

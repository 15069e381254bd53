#pragma once
// Four node numbers in one vector register (SSE2 on x86-64, the like elsewhere), through the
// GCC and Clang vector extensions: the short-list code compares whole lists at once and
// cannot be turned back into branches by the compiler.
#include <cstdint>
#include <cstring>

namespace vellamy {

using Lanes = std::int32_t __attribute__((vector_size(16)));

inline Lanes LoadLanes(const std::int32_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Lanes SplatLanes(std::int32_t x) { return Lanes{} + x; }

template <int k>
Lanes Splat(Lanes v) {
    return __builtin_shuffle(v, Lanes{k, k, k, k});
}

// The sum of the four lanes, by two shuffles instead of four extractions.
inline std::int32_t LaneSum(Lanes v) {
    v += __builtin_shuffle(v, Lanes{2, 3, 0, 1});
    v += __builtin_shuffle(v, Lanes{1, 0, 3, 2});
    return v[0];
}

}  // namespace vellamy

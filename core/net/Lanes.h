#pragma once
// Four node numbers in one vector register (SSE2 on x86-64, the like elsewhere), through the
// compiler's vector extensions: the short-list code compares whole lists at once and cannot
// be turned back into branches by the compiler. Written for GCC (__builtin_shuffle); Clang,
// which has the same vector types but names its shuffle __builtin_shufflevector, gets the
// same operations through VELLAMY_SHUFFLE. Other compilers are not served.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__clang__)
#define VELLAMY_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shufflevector(a, b, i0, i1, i2, i3)
#elif defined(__GNUC__)
#define VELLAMY_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shuffle(a, b, Lanes{i0, i1, i2, i3})
#else
#error "Lanes.h needs GCC's or Clang's vector extensions"
#endif

namespace vellamy {

using Lanes = std::int32_t __attribute__((vector_size(16)));

// On SSE2 through the load intrinsic: GCC assembles a vector copied in by memcpy from two
// 64-bit halves through the stack once it meets a byte shift.
inline Lanes LoadLanes(const std::int32_t* p) {
#if defined(__SSE2__)
    return reinterpret_cast<Lanes>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
#else
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
#endif
}

inline Lanes SplatLanes(std::int32_t x) { return Lanes{} + x; }

template <int k>
Lanes Splat(Lanes v) {
    return VELLAMY_SHUFFLE(v, v, k, k, k, k);
}

// The sum of the four lanes, by two shuffles instead of four extractions.
inline std::int32_t LaneSum(Lanes v) {
    v += VELLAMY_SHUFFLE(v, v, 2, 3, 0, 1);
    v += VELLAMY_SHUFFLE(v, v, 1, 0, 3, 2);
    return v[0];
}

// Eight lanes (low, high) moved by one lane: lane k of the result holds lane k + 1 (Next...) or
// k - 1 (Previous...), 0 where there is none. On SSE2 these are byte shifts; the generic
// two-vector shuffle compiles there to lane extractions through the stack.
#if defined(__SSE2__)
inline Lanes NextLanesLow(Lanes low, Lanes high) {
    return reinterpret_cast<Lanes>(_mm_or_si128(_mm_srli_si128(reinterpret_cast<__m128i>(low), 4),
                                                _mm_slli_si128(reinterpret_cast<__m128i>(high), 12)));
}
inline Lanes NextLanesHigh(Lanes high) {
    return reinterpret_cast<Lanes>(_mm_srli_si128(reinterpret_cast<__m128i>(high), 4));
}
inline Lanes PreviousLanesLow(Lanes low) {
    return reinterpret_cast<Lanes>(_mm_slli_si128(reinterpret_cast<__m128i>(low), 4));
}
inline Lanes PreviousLanesHigh(Lanes low, Lanes high) {
    return reinterpret_cast<Lanes>(_mm_or_si128(_mm_slli_si128(reinterpret_cast<__m128i>(high), 4),
                                                _mm_srli_si128(reinterpret_cast<__m128i>(low), 12)));
}
#else
inline Lanes NextLanesLow(Lanes low, Lanes high) { return VELLAMY_SHUFFLE(low, high, 1, 2, 3, 4); }
inline Lanes NextLanesHigh(Lanes high) { return VELLAMY_SHUFFLE(high, Lanes{}, 1, 2, 3, 4); }
inline Lanes PreviousLanesLow(Lanes low) { return VELLAMY_SHUFFLE(low, Lanes{}, 4, 0, 1, 2); }
inline Lanes PreviousLanesHigh(Lanes low, Lanes high) { return VELLAMY_SHUFFLE(low, high, 3, 4, 5, 6); }
#endif

}  // namespace vellamy

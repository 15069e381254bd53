#pragma once
// Binomial coefficients for the star statistics and the pairwise distances, and the reading
// of decimal digits as binary digits that numbers the attribute classes.
#include <cstdint>

namespace vellamy {

// C(a, b) by the product loop x := (a - c) x / (b - c), c = 0..b-1, each step in extended
// precision and stored back into a double, rounded half to even at the end. b <= 0 gives 1,
// 0 <= a < b gives 0. A value beyond 64 bits wraps modulo 2^64 (callers keep the low bits).
// Sizes 1 to 3 take an integer form that gives the loop's value exactly in their range.
inline std::int64_t Binomial(std::int32_t a, std::int32_t b);

namespace detail {
std::int64_t BinomialLoop(std::int32_t a, std::int32_t b);
}

// The decimal digits of m read as binary digits: 110 gives 6, 12 gives 2, -1 gives 1.
std::int32_t BinaryDigitsValue(std::int32_t m);

// The star statistics ask for sizes 1 to 3 on every step; within these ranges the loop's
// rounding errors stay far below one half, so the integer forms give its value.
inline std::int64_t Binomial(std::int32_t a, std::int32_t b) {
    const std::int64_t x = a;
    if (b == 1) return x;
    if (b == 2 && x <= (1 << 25) && x >= -(1 << 25)) return x * (x - 1) / 2;
    if (b == 3 && x <= (1 << 16) && x >= -(1 << 16)) return x * (x - 1) * (x - 2) / 6;
    return detail::BinomialLoop(a, b);
}

}  // namespace vellamy

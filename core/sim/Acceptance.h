#pragma once
// The Metropolis acceptance test exp(S) > u, decided without exp on most proposals.
#include <bit>
#include <cmath>
#include <cstdint>

namespace vellamy {

// exp(S) > u for u in [0, 1), with the same answer as computing exp(S) in double precision.
// S >= 0 accepts (exp(S) >= 1 > u). For S < 0 the power of two 2^m just above exp(S) is a cheap
// bound: u >= 2^m rejects; only u below it (a chance under 2 exp(S)) needs exp itself. Most
// proposals of a sparse network add a tie at S well below 0 and are rejected this way. A NaN
// fails every comparison and ends in exp, which rejects it.
inline bool Accept(long double sum, double u) {
    if (sum >= 0) return true;
    const double s = static_cast<double>(sum);
    if (s > -700.0) {
        // t = S log2(e), raised by 1e-6 to cover its rounding (below 1e-12 here); m = floor(t) + 1,
        // so 2^m > e^S (1 + 6e-7), above the computed exp(S) as well.
        const double t = s * 1.4426950408889634 + 1e-6;
        auto m = static_cast<std::int64_t>(t);  // truncation: the floor for t >= 0, else one above
        m -= static_cast<double>(m) > t ? 1 : 0;
        m += 1;  // in -1009..1
        const double bound = std::bit_cast<double>(static_cast<std::uint64_t>(m + 1023) << 52);
        if (u >= bound) return false;
    }
    return std::exp(s) > u;
}

}  // namespace vellamy

#pragma once
// The Metropolis acceptance test exp(S) > u, decided without exp on most proposals.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vellamy {

// exp(S) > u for u in [0, 1), with the same answer as computing exp(S) in double precision.
// S >= 0 accepts (exp(S) >= 1 > u). Otherwise u >= 2^e, e the binary exponent of u, so
// S log2(e) < e, with a margin of 1e-6 over its rounding (below 1e-12 where it matters),
// rejects at once: exp(S) is then below 2^e (1 - 6e-7), below the computed exp(S) as well.
// Only a draw within a factor of two of exp(S) needs exp itself. Most proposals of a sparse
// network add a tie at S well below 0 and are rejected this way, with a short chain of
// dependent instructions after the sum. A NaN fails every comparison and ends in exp, which
// rejects it.
inline bool Accept(long double sum, double u) {
    if (sum >= 0) return true;
    const double s = static_cast<double>(sum);
    const auto field = static_cast<int>((std::bit_cast<std::uint64_t>(u) >> 52) & 0x7ff);
    const int exponent = field == 0 ? std::numeric_limits<int>::min() : field - 1023;  // u = 0: no bound
    const double bits = s * 1.4426950408889634;
    if (bits + 1e-6 < exponent) return false;
    // Likewise u < 2^(e + 1) <= exp(S) accepts at once (not for u = 0 or subnormal, where exp(S)
    // may underflow to 0): the tie/no-tie step's sums lie near 0, and without this half of its
    // draws would need exp.
    if (field != 0 && bits - 1e-6 > exponent + 1) return true;
    return std::exp(s) > u;
}

}  // namespace vellamy

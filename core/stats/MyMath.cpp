#include "stats/MyMath.h"

#include <cmath>
#include <cstdlib>

namespace vellamy {
namespace {

// The double rounded half to even, as a 64-bit integer; out-of-range values wrap modulo 2^64
// instead of being undefined.
std::int64_t RoundToInt64(double x) {
    double r = std::nearbyint(x);  // the default rounding mode: nearest, ties to even
    if (!std::isfinite(r)) return 0;
    constexpr double kTwo63 = 9223372036854775808.0;
    if (r >= -kTwo63 && r < kTwo63) return static_cast<std::int64_t>(r);
    double wrapped = std::fmod(r, 2 * kTwo63);  // exact: r is an integer
    if (wrapped < 0) wrapped += 2 * kTwo63;
    auto bits = wrapped >= kTwo63 ? static_cast<std::uint64_t>(wrapped - kTwo63) + (std::uint64_t{1} << 63)
                                  : static_cast<std::uint64_t>(wrapped);
    return static_cast<std::int64_t>(bits);
}

}  // namespace

std::int64_t detail::BinomialLoop(std::int32_t a, std::int32_t b) {
    const std::int64_t x = a;
    double value = 1;
    for (std::int64_t c = 0; c < b; ++c)
        value = static_cast<double>(static_cast<long double>(x - c) * value / static_cast<long double>(b - c));
    return RoundToInt64(value);
}

std::int32_t BinaryDigitsValue(std::int32_t m) {
    std::int64_t rest = std::llabs(static_cast<std::int64_t>(m));
    std::int32_t value = 0;
    for (std::int32_t bit = 1; rest > 0; rest /= 10, bit <<= 1)
        if (rest % 10 == 1) value += bit;
    return value;
}

}  // namespace vellamy

// The acceptance test decides exactly as exp(S) > u does, also where u lies next to exp(S)
// and at the ends of the range where the shortcut stops.
#include "sim/Acceptance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "random/Random.h"

namespace vellamy {
namespace {

bool Exact(long double sum, double u) { return sum >= 0 || std::exp(static_cast<double>(sum)) > u; }

TEST(Accept, EqualsExpAgainstTheDrawEverywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<long double> sums = {0.0L,   -0.0L,   -1e-4000L, -1e-300L, -1e-9L,  -0.5L,  -0.6931471805599453L,
                                     -1.0L,  -5.3L,   -20.0L,    -699.99L, -700.0L, -700.01L, -744.5L,
                                     -746.0L, -1e6L,  1.5L,      nan,      -std::numeric_limits<long double>::infinity()};
    RandomGenerator rng(5);
    for (int k = 0; k < 2000; ++k) sums.push_back(-static_cast<long double>(rng.UniformReal()) * 40);
    for (long double sum : sums) {
        const double e = std::exp(static_cast<double>(sum));
        std::vector<double> draws = {0.0, e, std::nextafter(e, 0.0), std::nextafter(e, 1.0), 0.5, std::nextafter(1.0, 0.0),
                                     std::numeric_limits<double>::denorm_min(), 0x1p-1000, 2 * e, e / 2};
        for (int k = 0; k < 20; ++k) draws.push_back(rng.UniformReal());
        for (double u : draws) {
            if (!(u >= 0 && u < 1)) continue;
            ASSERT_EQ(Accept(sum, u), Exact(sum, u)) << static_cast<double>(sum) << " " << u;
        }
    }
}

}  // namespace
}  // namespace vellamy

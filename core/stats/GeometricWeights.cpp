#include "stats/GeometricWeights.h"

#include <algorithm>

#include "io/Errors.h"

namespace vellamy {

GeometricWeights::GeometricWeights(double scale, double ratio, double logRatio, std::int64_t largestCount)
    : scale_(scale), ratio_(ratio), logRatio_(logRatio) {
    // Each power by pow, not by repeated products, so that no rounding piles up over a hub's
    // degree; the tables end where the powers reach 0, often long before the largest count.
    const std::int64_t last = std::max<std::int64_t>(largestCount, 0);
    for (std::int64_t k = 0; k <= last; ++k) {
        const double power = std::pow(ratio, static_cast<double>(k));
        if (power == 0) {
            underflowed_ = true;
            break;
        }
        powers_.push_back(power);
        weights_.push_back(WeightOf(k));
    }
}

GeometricWeights GeometricWeights::FromDecay(double decay, std::int64_t largestCount) {
    VELLAMY_CHECK(GeometricDecayInRange(decay), "a geometric decay out of range");
    return GeometricWeights(std::exp(decay), -std::expm1(-decay), std::log1p(-std::exp(-decay)), largestCount);
}

GeometricWeights GeometricWeights::FromAlternatingWeight(double lambda, std::int64_t largestCount) {
    VELLAMY_CHECK(AlternatingWeightInRange(lambda), "an alternating k-star weight out of range");
    return GeometricWeights(lambda, 1.0 - 1.0 / lambda, std::log1p(-1.0 / lambda), largestCount);
}

double GeometricWeights::GeometricSum(std::span<const std::int64_t> histogram) const {
    double sum = 0;
    for (std::size_t k = 1; k < histogram.size(); ++k)
        if (histogram[k] != 0) sum += Weight(static_cast<std::int64_t>(k)) * static_cast<double>(histogram[k]);
    return sum;
}

}  // namespace vellamy

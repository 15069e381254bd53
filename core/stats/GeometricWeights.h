#pragma once
// The weights of the geometrically weighted terms: a count k (of shared partners, of ties at a
// node) weighs w(k) = scale (1 - r^k), both tabled up to the largest count of a network. ergm's gwesp, gwdsp and gwdegree with a fixed decay
// alpha take scale e^alpha and r = 1 - e^-alpha; the alternating k-star of weight lambda takes
// scale lambda and r = 1 - 1/lambda. Both satisfy scale (1 - r) = 1, so a count going from k to
// k + 1 changes the weight by exactly r^k: the change statistics add powers, never differences.
//
// A statistic is the weighted sum of an integer histogram (GeometricSum), so a chain that keeps
// the histogram and a recount that rebuilds it give the same real to the last bit.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace vellamy {

class GeometricWeights {
public:
    // gwesp, gwdsp, gwdegree: decay alpha > 0 (GeometricDecayInRange).
    static GeometricWeights FromDecay(double decay, std::int64_t largestCount);
    // altkstar: lambda >= 1 (AlternatingWeightInRange).
    static GeometricWeights FromAlternatingWeight(double lambda, std::int64_t largestCount);

    // r^k and w(k), k >= 0: from the tables up to the largest count, computed past it.
    double Power(std::int64_t k) const {
        if (static_cast<std::uint64_t>(k) < powers_.size()) return powers_[static_cast<std::size_t>(k)];
        return underflowed_ ? 0.0 : std::pow(ratio_, static_cast<double>(k));
    }
    double Weight(std::int64_t k) const {
        if (static_cast<std::uint64_t>(k) < weights_.size()) return weights_[static_cast<std::size_t>(k)];
        return underflowed_ ? scale_ : WeightOf(k);
    }
    double Scale() const { return scale_; }
    double Ratio() const { return ratio_; }

    // The sum over k >= 1 of w(k) h[k], in ascending k (the one order, so equal histograms give
    // equal sums).
    double GeometricSum(std::span<const std::int64_t> histogram) const;

private:
    GeometricWeights(double scale, double ratio, double logRatio, std::int64_t largestCount);
    // 1 - r^k as -expm1(k ln r): no cancellation when r is close to 1 (a large decay or lambda).
    double WeightOf(std::int64_t k) const {
        return k == 0 ? 0.0 : scale_ * -std::expm1(static_cast<double>(k) * logRatio_);
    }
    double scale_, ratio_, logRatio_;
    bool underflowed_ = false;  // r^k is 0 past the tables
    std::vector<double> powers_, weights_;
};

// The ranges a term's argument must lie in: the decay of gwesp, gwdsp, gwdegree above 0 (at 0
// every weight is 1 and the term is another term); the alternating k-star's lambda from 1 (below
// it r is negative, and below 1/2 its powers grow without bound). NaN lies in neither.
inline bool GeometricDecayInRange(double decay) { return decay > 0 && std::isfinite(decay); }
inline bool AlternatingWeightInRange(double lambda) { return lambda >= 1 && std::isfinite(lambda); }

}  // namespace vellamy

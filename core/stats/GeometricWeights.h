#pragma once
// The weights of the geometrically weighted terms: a count k (of shared partners, of ties at a
// node) weighs w(k) = scale (1 - r^k). ergm's gwesp, gwdsp and gwdegree with a fixed decay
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

    // r^k; 0 once it has underflowed (the table stops there, or at the largest count).
    double Power(std::int64_t k) const {
        return static_cast<std::uint64_t>(k) < powers_.size() ? powers_[static_cast<std::size_t>(k)] : 0.0;
    }
    // w(k) = scale (1 - r^k).
    double Weight(std::int64_t k) const { return scale_ * (1.0 - Power(k)); }
    double Scale() const { return scale_; }
    double Ratio() const { return ratio_; }

    // The sum over k >= 1 of w(k) h[k], in ascending k (the one order, so equal histograms give
    // equal sums).
    double GeometricSum(std::span<const std::int64_t> histogram) const;

private:
    GeometricWeights(double scale, double ratio, std::int64_t largestCount);
    double scale_, ratio_;
    std::vector<double> powers_;
};

// The ranges a term's argument must lie in: the decay of gwesp, gwdsp, gwdegree above 0 (at 0
// every weight is 1 and the term is another term); the alternating k-star's lambda from 1 (below
// it r is negative, and below 1/2 its powers grow without bound). NaN lies in neither.
inline bool GeometricDecayInRange(double decay) { return decay > 0 && std::isfinite(decay); }
inline bool AlternatingWeightInRange(double lambda) { return lambda >= 1 && std::isfinite(lambda); }

}  // namespace vellamy

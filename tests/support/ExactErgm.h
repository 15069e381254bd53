#pragma once
// Exact ERGM distributions of tiny networks by enumeration, and a G test of a sampler's
// frequencies against them.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "stats/ModelTerms.h"

namespace vellamy::testing {

// Dyads of an n-node network in dyad order (1,2), (1,3), ..., (n-1,n); a network is a bit mask.
struct DyadList {
    explicit DyadList(int n);
    int n;
    std::vector<std::pair<int, int>> dyads;
    bool Tie(std::uint32_t mask, int a, int b) const;  // symmetric, 1-based nodes
};

// The weighted statistics sum theta . s(network) of a model, counted by brute force: stars
// from degrees, paths and cycles by walking simple paths, attribute terms from their classes.
// `attributes` holds the model's attribute rows 1..A (values by node).
using AttributeRows = std::vector<std::vector<std::uint8_t>>;
double ModelWeight(const DyadList& dyads, std::uint32_t mask, const ModelTerms& model,
                   const AttributeRows& attributes);

// Probabilities of every mask (optionally only those with `tieCount` ties).
std::vector<double> ExactDistribution(const DyadList& dyads, const ModelTerms& model, const AttributeRows& attributes,
                                      int tieCount = -1);

// G statistic of observed counts against expected probabilities, cells with an expected
// count below 5 pooled into one; `degreesOfFreedom` receives cells - 1.
double GStatistic(const std::map<std::uint32_t, std::int64_t>& observed, const std::vector<double>& expected,
                  std::int64_t total, int& degreesOfFreedom);

// Upper quantile of chi-square with df degrees of freedom at z standard deviations
// (Wilson-Hilferty); z = 3.09 is the 0.999 quantile.
double ChiSquareQuantile(int df, double z = 3.09);

}  // namespace vellamy::testing

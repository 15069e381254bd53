#pragma once
// The degree, shared-partner and attribute-mix terms exactly as their definitions read: partners
// by a scan of every node, histograms over every dyad, each geometric weight by exp and pow
// where it is used, the alternating k-star as its alternating sum of star counts. The oracle of
// the fast counts, change statistics and the chain's histograms; O(n^3), slow on purpose.
#include <cstdint>
#include <vector>

#include "reference/LiteralStatistics.h"

namespace vellamy::reference {

// The common neighbours of a and b.
int LiteralSharedPartners(const LiteralNet& net, int a, int b);
// D_k, EP_k and DP_k for k = 0..n.
std::vector<std::int64_t> LiteralDegreeHistogram(const LiteralNet& net);
std::vector<std::int64_t> LiteralEdgewiseHistogram(const LiteralNet& net);
std::vector<std::int64_t> LiteralDyadwiseHistogram(const LiteralNet& net);

// e^alpha sum over ties of (1 - (1 - e^-alpha)^(shared partners)), and the like.
double LiteralGwesp(const LiteralNet& net, double alpha);
double LiteralGwdsp(const LiteralNet& net, double alpha);
double LiteralGwdegree(const LiteralNet& net, double alpha);
// sum over k = 2..n-1 of (-1)^k S_k / lambda^(k-2).
double LiteralAltkstar(const LiteralNet& net, double lambda);

// Over the ties of attribute row r: ends equal, ends with value 1, both 1, one of each.
std::int64_t LiteralNodematch(const LiteralNet& net, int r);
std::int64_t LiteralNodefactor(const LiteralNet& net, int r);
std::int64_t LiteralNodemixBothOnes(const LiteralNet& net, int r);
std::int64_t LiteralNodemixMixed(const LiteralNet& net, int r);

}  // namespace vellamy::reference

/*
 * Degree, shared-partner, geometric-weight, alternating-star and attribute-mix statistics, each
 * computed straight from its definition by scanning nodes and dyads. Partners come from a scan of
 * every node. The histograms and weighted sums loop over the upper triangle, so each pair counts
 * once, and the attribute counts share one loop over ties.
 */
#include "reference/LiteralTerms.h"

#include <algorithm>
#include <cmath>

namespace vellamy::reference {

// Only third nodes count, so a tie between a and b itself adds nothing.
int LiteralSharedPartners(const LiteralNet& net, int a, int b) {
    int shared = 0;
    for (int t = 1; t <= net.n; ++t)
        if (t != a && t != b && net.Tie(a, t) && net.Tie(b, t)) ++shared;
    return shared;
}

std::vector<std::int64_t> LiteralDegreeHistogram(const LiteralNet& net) {
    // The length n + 1 covers degrees 0 to n - 1 with room to spare.
    std::vector<std::int64_t> counts(net.n + 1, 0);
    for (int v = 1; v <= net.n; ++v) ++counts[net.Degree(v)];
    return counts;
}

// Only tied pairs count, and each one lands in the bin of its shared-partner count.
std::vector<std::int64_t> LiteralEdgewiseHistogram(const LiteralNet& net) {
    std::vector<std::int64_t> counts(net.n + 1, 0);
    for (int i = 1; i <= net.n; ++i)
        for (int j = i + 1; j <= net.n; ++j)
            if (net.Tie(i, j)) ++counts[LiteralSharedPartners(net, i, j)];
    return counts;
}

// Every pair counts, tied or not, so the bins add up to n(n - 1) / 2.
std::vector<std::int64_t> LiteralDyadwiseHistogram(const LiteralNet& net) {
    std::vector<std::int64_t> counts(net.n + 1, 0);
    for (int i = 1; i <= net.n; ++i)
        for (int j = i + 1; j <= net.n; ++j) ++counts[LiteralSharedPartners(net, i, j)];
    return counts;
}

namespace {
// With alpha = ln 2 and k = 2: 2 * (1 - 0.5^2) = 1.5. k = 0 gives 0.
double LiteralGeometricWeight(double alpha, int k) { return std::exp(alpha) * (1 - std::pow(1 - std::exp(-alpha), k)); }
}  // namespace

double LiteralGwesp(const LiteralNet& net, double alpha) {
    double sum = 0;
    for (int i = 1; i <= net.n; ++i)
        for (int j = i + 1; j <= net.n; ++j)
            if (net.Tie(i, j)) sum += LiteralGeometricWeight(alpha, LiteralSharedPartners(net, i, j));
    return sum;
}

double LiteralGwdsp(const LiteralNet& net, double alpha) {
    double sum = 0;
    for (int i = 1; i <= net.n; ++i)
        for (int j = i + 1; j <= net.n; ++j) sum += LiteralGeometricWeight(alpha, LiteralSharedPartners(net, i, j));
    return sum;
}

double LiteralGwdegree(const LiteralNet& net, double alpha) {
    double sum = 0;
    for (int v = 1; v <= net.n; ++v) sum += LiteralGeometricWeight(alpha, net.Degree(v));
    return sum;
}

double LiteralAltkstar(const LiteralNet& net, double lambda) {
    std::vector<int> degrees(net.n + 1, 0);
    int largest = 0;
    for (int v = 1; v <= net.n; ++v) largest = std::max(largest, degrees[v] = net.Degree(v));
    // S_k is 0 above the largest degree.
    long double sum = 0;
    // The loop stops at the largest degree: with n = 5 and largest degree 3, only k = 2 and 3 are
    // summed.
    for (int k = 2; k <= std::min(largest, net.n - 1); ++k) {
        long double stars = 0;
        for (int v = 1; v <= net.n; ++v) stars += static_cast<long double>(LiteralBinomial(degrees[v], k));
        // Even k adds and odd k subtracts, each divided by lambda^(k-2); k = 2 is not divided.
        sum += (k % 2 == 0 ? 1 : -1) * stars / std::pow(static_cast<long double>(lambda), k - 2);
    }
    return static_cast<double>(sum);
}

namespace {
// Calls f on the row r values of both ends of each tie, with i < j, and sums the results.
template <class F>
std::int64_t LiteralOverTies(const LiteralNet& net, int r, F f) {
    std::int64_t sum = 0;
    for (int i = 1; i <= net.n; ++i)
        for (int j = i + 1; j <= net.n; ++j)
            if (net.Tie(i, j)) sum += f(net.Attributes[r][i], net.Attributes[r][j]);
    return sum;
}
}  // namespace

std::int64_t LiteralNodematch(const LiteralNet& net, int r) {
    return LiteralOverTies(net, r, [](int a, int b) { return a == b ? 1 : 0; });
}
std::int64_t LiteralNodefactor(const LiteralNet& net, int r) {
    // Counts ends whose value is 1, so one tie adds 0, 1 or 2.
    return LiteralOverTies(net, r, [](int a, int b) { return (a == 1) + (b == 1); });
}
std::int64_t LiteralNodemixBothOnes(const LiteralNet& net, int r) {
    return LiteralOverTies(net, r, [](int a, int b) { return a == 1 && b == 1 ? 1 : 0; });
}
std::int64_t LiteralNodemixMixed(const LiteralNet& net, int r) {
    return LiteralOverTies(net, r, [](int a, int b) { return a != b ? 1 : 0; });
}

}  // namespace vellamy::reference

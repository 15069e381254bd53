/*
 * Computes exact model probabilities for tiny networks by listing every tie mask. DyadList maps a
 * node pair to its bit. ModelWeight recounts each statistic from scratch for one mask and sums
 * each count times its parameter. ExactDistribution exponentiates and normalises those sums over
 * all masks. GStatistic compares a sampler's observed mask counts with these probabilities, and
 * ChiSquareQuantile gives the bound the statistic is checked against.
 */
#include "support/ExactErgm.h"

namespace vellamy::testing {

// Dyads are listed row by row, so (a, b) with a < b sits at the bit index that Tie computes; n
// nodes give n(n-1)/2 dyads.
DyadList::DyadList(int nodes) : n(nodes) {
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) dyads.emplace_back(i, j);
}

bool DyadList::Tie(std::uint32_t mask, int a, int b) const {
    if (a == b) return false;
    // A tie is undirected, so the pair is sorted first; with n = 4, (3, 2) becomes (2, 3), which
    // skips the three dyads of node 1 and lands at bit 3.
    if (a > b) std::swap(a, b);
    // Index of (a, b) in dyad order.
    int index = (a - 1) * (2 * n - a) / 2 + (b - a - 1);
    return (mask >> index) & 1;
}

namespace {

// Number of simple walks of `length` ties starting at `node` (cycles: ending back at `start`).
void Walk(const DyadList& d, std::uint32_t mask, int start, int node, int length, std::vector<bool>& used,
          std::int64_t& paths, std::int64_t& cycles, int pathLength, int cycleLength) {
    // Each simple path is found once from each end, and each cycle of k ties once per start and
    // direction, so the caller halves paths and divides cycles by 2k; a pathLength of -1 or a
    // cycleLength of 0 turns that count off.
    if (length == pathLength) ++paths;
    if (length + 1 == cycleLength && length >= 2 && d.Tie(mask, node, start)) ++cycles;
    if (length >= std::max(pathLength, cycleLength - 1)) return;
    for (int next = 1; next <= d.n; ++next) {
        if (used[next] || !d.Tie(mask, node, next)) continue;
        used[next] = true;
        Walk(d, mask, start, next, length + 1, used, paths, cycles, pathLength, cycleLength);
        used[next] = false;
    }
}

std::int64_t Binom(std::int64_t a, int b) {
    if (b < 0 || a < b) return b <= 0 ? 1 : 0;
    std::int64_t r = 1;
    // Each partial product is itself a binomial coefficient, so the division is exact: Binom(5, 2)
    // goes 5, then 5 * 4 / 2 = 10.
    for (int c = 0; c < b; ++c) r = r * (a - c) / (c + 1);
    return r;
}

}  // namespace

double ModelWeight(const DyadList& d, std::uint32_t mask, const ModelTerms& model, const AttributeRows& attributes) {
    const int n = d.n;
    std::vector<int> degree(n + 1, 0);
    std::int64_t edges = 0;
    for (std::size_t k = 0; k < d.dyads.size(); ++k)
        if ((mask >> k) & 1) ++edges, ++degree[d.dyads[k].first], ++degree[d.dyads[k].second];
    double sum = edges * model.EdgeParam;
    for (int k = 2; k <= model.MaxStar; ++k) {
        std::int64_t stars = 0;
        // A k-star is a choice of k ties at one centre, so each node contributes C(degree, k).
        for (int v = 1; v <= n; ++v) stars += Binom(degree[v], k);
        sum += stars * model.StarParams[k];
    }
    auto countWalks = [&](int pathLength, int cycleLength, std::int64_t& paths, std::int64_t& cycles) {
        paths = cycles = 0;
        std::vector<bool> used(n + 1, false);
        for (int s = 1; s <= n; ++s) {
            used[s] = true;
            Walk(d, mask, s, s, 0, used, paths, cycles, pathLength, cycleLength);
            used[s] = false;
        }
    };
    for (int k = 3; k <= model.MaxPath; ++k) {
        std::int64_t paths, cycles;
        countWalks(k, 0, paths, cycles);
        sum += (paths / 2) * model.PathParams[k];
    }
    for (int k = 3; k <= model.MaxPoly; ++k) {
        std::int64_t paths, cycles;
        countWalks(-1, k, paths, cycles);
        sum += (cycles / (2 * k)) * model.PolyParams[k];
    }
    for (int r = 1; r <= model.AttributeCount; ++r) {
        const auto& x = attributes[r];
        std::int64_t D[3] = {}, T[8] = {}, R[4] = {};
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b) {
                if (!d.Tie(mask, a, b)) continue;
                // Class 2 is a tie whose ends differ, class 1 a tie whose ends are both 1, and
                // class 0 everything else.
                ++D[x[a] != x[b] ? 2 : (x[a] + x[b] == 2 ? 1 : 0)];
            }
        for (int c = 1; c <= n; ++c)
            for (int e1 = 1; e1 <= n; ++e1)
                for (int e2 = e1 + 1; e2 <= n; ++e2) {
                    if (e1 == c || e2 == c || !d.Tie(mask, c, e1) || !d.Tie(mask, c, e2)) continue;
                    // Bit 4 marks a 2-star that is not all alike, bit 2 differing ends, and bit 1
                    // a centre valued 1; codes 2 and 3 cannot occur, because differing ends are
                    // never all alike.
                    int code = (x[e1] == x[c] && x[c] == x[e2] ? 0 : 4) + (x[e1] != x[e2] ? 2 : 0) + (x[c] == 1);
                    ++T[code];
                }
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b)
                for (int c = b + 1; c <= n; ++c) {
                    if (!d.Tie(mask, a, b) || !d.Tie(mask, b, c) || !d.Tie(mask, a, c)) continue;
                    int ones = x[a] + x[b] + x[c];
                    ++R[ones == 0 ? 0 : ones == 3 ? 1 : ones == 1 ? 2 : 3];
                }
        const bool twoStarTerms = model.MaxStar > 0, triangleTerms = model.MaxPoly > 0;
        const auto& p = model.AttrDyadParams[r];
        const auto& q = model.AttrTwoStarParams[r];
        const auto& t = model.AttrTriangleParams[r];
        sum += D[2] * p[1] + D[1] * p[2];
        // Each term sums the classes it covers: q[3] takes codes 1, 5 and 7, which is every 2-star
        // with centre 1, while q[5] takes only code 5, a centre 1 whose ends are alike but unlike
        // it.
        if (twoStarTerms)
            sum += (T[4] + T[5] + T[6] + T[7]) * q[1] + (T[6] + T[7]) * q[2] + (T[1] + T[5] + T[7]) * q[3] +
                   T[7] * q[4] + T[5] * q[5];
        if (triangleTerms) sum += (R[2] + R[3]) * t[1] + (R[1] + R[3]) * t[2] + R[3] * t[3];
    }
    return sum;
}

std::vector<double> ExactDistribution(const DyadList& d, const ModelTerms& model, const AttributeRows& attributes,
                                      int tieCount) {
    const std::uint32_t states = 1u << d.dyads.size();
    std::vector<double> p(states, 0.0);
    double total = 0;
    for (std::uint32_t mask = 0; mask < states; ++mask) {
        // Masks with any other tie count keep probability 0, so the result is conditional on that
        // count.
        if (tieCount >= 0 && __builtin_popcount(mask) != tieCount) continue;
        p[mask] = std::exp(ModelWeight(d, mask, model, attributes));
        total += p[mask];
    }
    for (double& x : p) x /= total;
    return p;
}

double GStatistic(const std::map<std::uint32_t, std::int64_t>& observed, const std::vector<double>& expected,
                  std::int64_t total, int& degreesOfFreedom) {
    double g = 0, pooledObserved = 0, pooledExpected = 0;
    int cells = 0;
    for (std::uint32_t s = 0; s < expected.size(); ++s) {
        const double e = expected[s] * static_cast<double>(total);
        auto it = observed.find(s);
        const double o = it == observed.end() ? 0.0 : static_cast<double>(it->second);
        // States of zero probability form no cell.
        if (expected[s] == 0) {
            if (o > 0) return INFINITY;  // a state the model forbids
            continue;
        }
        // Small cells are merged into one pooled cell, which counts even if its total is still
        // below 5; expected counts of 3 and 1 give one pooled cell of 4.
        if (e < 5) {
            pooledObserved += o, pooledExpected += e;
            continue;
        }
        ++cells;
        if (o > 0) g += 2 * o * std::log(o / e);
    }
    if (pooledExpected > 0) {
        ++cells;
        if (pooledObserved > 0) g += 2 * pooledObserved * std::log(pooledObserved / pooledExpected);
    }
    degreesOfFreedom = cells - 1;
    return g;
}

double ChiSquareQuantile(int df, double z) {
    const double k = df;
    const double c = 2.0 / (9.0 * k);
    return k * std::pow(1 - c + z * std::sqrt(c), 3);
}

}  // namespace vellamy::testing

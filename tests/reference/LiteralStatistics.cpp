/*
 * Computes network statistics and their changes by brute force over a dense upper-triangle copy of
 * a network. Degree, star, triangle and three-path changes come from scans over all nodes. The
 * attribute variants sort each affected dyad, 2-star or triangle into a class by digit flags. Path
 * and poly counts come from listing every oriented path, and their changes from counting,
 * toggling, counting again and toggling back. Those routines write Adjacency and the count fields
 * along the way. Double-toggle forms take (a, b) as a present tie removed and (c, d) as an absent
 * dyad added.
 */
#include "reference/LiteralStatistics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "net/TStaticSocioNet.h"
#include "stats/MyMath.h"

namespace vellamy::reference {

// Each step multiplies by (a - c)/(b - c). For example, C(5, 2) goes 5/2 = 2.5, then 4 × 2.5 / 1 =
// 10. b = 0 gives 1, and 0 ≤ a < b gives 0 because one factor is zero.
std::int64_t LiteralBinomial(std::int32_t a, std::int32_t b) {
    double x = 1;
    for (std::int32_t c = 0; c < b; ++c)
        x = static_cast<double>((static_cast<long double>(a) - c) * x / (static_cast<long double>(b) - c));
    return static_cast<std::int64_t>(std::nearbyint(x));
}

LiteralNet::LiteralNet(const TStaticSocioNet& net, const StopSizes& limits)
    : n(net.NodeCount), MaxStar(limits.Star), MaxPath(limits.Path), MaxPoly(limits.Poly) {
    // Rows and columns run 1..n, with row 0 and column 0 unused.
    Adjacency.assign(n + 1, std::vector<std::int16_t>(n + 1, 0));
    net.Adjacency.ForEachTie([this](int i, int j) { Adjacency[i][j] = 1; });
    Attributes = net.Attributes;
}

// Sums v's ties from column v above the diagonal and from row v to its right.
int LiteralNet::Degree(int v) const {
    int d = 0;
    for (int u = 1; u < v; ++u) d += Adjacency[u][v] == 1;
    for (int u = v + 1; u <= n; ++u) d += Adjacency[v][u] == 1;
    return d;
}

int LiteralNet::DyadClass(int a, int b, int r) const {
    int code = 0;
    // The tens digit flags differing attributes and the units digit flags both attributes summing
    // to 2. With 0/1 attributes these never hold together, leaving three codes for the three-entry
    // dyad arrays.
    if (Attributes[r][a] != Attributes[r][b]) code = 10;
    if (Attributes[r][a] + Attributes[r][b] == 2) code += 1;
    return BinaryDigitsValue(code);
}

int LiteralNet::TwoStarClass(int c, int e1, int e2, int r) const {
    int xc = Attributes[r][c], x1 = Attributes[r][e1], x2 = Attributes[r][e2];
    int code = 0;
    // Hundreds: the three attributes are not all equal. Tens: the two ends differ. Units: the
    // centre's attribute is 1. These give eight codes for the eight-entry arrays.
    if (!(x1 == xc && xc == x2)) code = 100;
    if (x1 != x2) code += 10;
    if (xc == 1) code += 1;
    return BinaryDigitsValue(code);
}

int LiteralNet::TriangleClass(int a, int b, int c, int r) const {
    int xa = Attributes[r][a], xb = Attributes[r][b], xc = Attributes[r][c];
    int code = 0;
    // Tens: the three attributes are not all equal. Units: their sum is at least 2. These give
    // four codes.
    if (!(xb == xa && xa == xc)) code = 10;
    if (xa + xb + xc >= 2) code += 1;
    return BinaryDigitsValue(code);
}

std::int64_t LiteralNet::EdgeChange(int i, int j) const { return Adjacency[i][j] == 0 ? 1 : -1; }

std::vector<std::int64_t> LiteralNet::StarChange(int i, int j, int starLimit) const {
    std::vector<std::int64_t> change(n + 1, 0);
    int x = Adjacency[i][j];
    for (int k = 2; k <= starLimit; ++k) {
        // Subtracting x leaves the dyad itself out of each degree. Each end then centres C(deg -
        // x, k - 1) k-stars that use the tie. For example, degrees 3 and 1, dyad absent, k = 2
        // give 3 + 1 = 4; removal negates.
        change[k] = LiteralBinomial(Degree(i) - x, k - 1) + LiteralBinomial(Degree(j) - x, k - 1);
        if (x == 1) change[k] = -change[k];
    }
    return change;
}

std::int64_t LiteralNet::TriangleChange(int i, int j) const {
    std::int64_t c = 0;
    // Counts common neighbours of i and j, each a triangle made or broken.
    for (int t = 1; t <= n; ++t)
        if (t != i && t != j && Tie(i, t) && Tie(j, t)) ++c;
    return Adjacency[i][j] == 1 ? -c : c;
}

std::int64_t LiteralNet::ThreePathChange(int i, int j) const {
    std::int64_t c = 0;
    for (int s = 1; s <= n; ++s) {
        if (s == i || s == j) continue;
        for (int t = 1; t <= n; ++t) {
            if (t == i || t == j || t == s) continue;
            // Three patterns of ordered third nodes (s, t) are counted: s-i-j-t, j-i-s-t and
            // i-j-s-t.
            if (Tie(i, s) && Tie(j, t)) ++c;
            if (Tie(i, s) && Tie(s, t)) ++c;
            if (Tie(j, s) && Tie(s, t)) ++c;
        }
    }
    return Adjacency[i][j] == 1 ? -c : c;
}

void LiteralNet::CountStatistics(int S, int P, int Q) {
    StarCounts.resize(n + 1, 0);
    PathCounts.resize(n + 1, 0);
    PolyCounts.resize(n + 1, 0);
    // 1. Path lists.
    PathLists.assign(n, {});
    // PathLists[k][p][q] is node p of the q-th oriented path with k ties. q is 1-based with slot 0
    // as a placeholder, and p runs 0..k.
    for (int e = 1; e <= n - 1; ++e) PathLists[e].assign(e + 1, {});
    // 2.
    for (int k = 1; k <= n; ++k) PathCounts[k] = PolyCounts[k] = 0;
    // 3. Ties, each listed from both ends.
    if (n >= 2) {
        PathLists[1][0].assign(1, 0);
        PathLists[1][1].assign(1, 0);
    }
    // Each tie is listed in both orientations, so PathCounts[1] holds twice the tie count before
    // EdgeCount halves it.
    for (int v = 1; v <= n; ++v) {
        auto add = [&](int u) {
            std::int64_t c = ++PathCounts[1];
            PathLists[1][0].resize(c + 1);
            PathLists[1][1].resize(c + 1);
            PathLists[1][0][c] = v;
            PathLists[1][1][c] = u;
        };
        for (int u = 1; u < v; ++u)
            if (Adjacency[u][v] == 1) add(u);
        for (int u = v + 1; u <= n; ++u)
            if (Adjacency[v][u] == 1) add(u);
    }
    // 4.-6.
    EdgeCount = PathCounts[1] / 2;
    for (int k = 2; k <= n - 1; ++k) StarCounts[k] = 0;
    DegreeCounts.assign(n + 1, 0);
    for (int v = 1; v <= n; ++v) ++DegreeCounts[Degree(v)];
    // 7. Stars.
    for (int k = 2; k <= S && (k == 2 || StarCounts[k - 1] != 0); ++k) {
        std::int64_t sum = 0;
        // Each node of degree d centres C(d, k) k-stars. The loop stops after the first zero
        // count, since no larger stars can exist then.
        for (int d = k; d <= n - 1; ++d) sum += LiteralBinomial(d, k) * DegreeCounts[d];
        StarCounts[k] = sum;
    }
    // 8. Paths and polys by extending the oriented paths of the size below.
    const int m = std::max(P, Q);
    // Each path of i - 1 ties is extended from its last node. Sizes past an early stop keep the
    // zero written in step 2.
    for (int i = 2; i <= m && PathCounts[i - 1] != 0; ++i) {
        PathCounts[i] = 0;
        PolyCounts[i] = 0;
        for (std::int64_t q = 1; q <= PathCounts[i - 1]; ++q) {
            int f = PathLists[i - 1][0][q], l = PathLists[i - 1][i - 1][q];
            for (int w = 1; w <= n; ++w) {
                if (!Tie(l, w)) continue;
                // Returning to the first node closes a cycle of i ties.
                if (w == f) {
                    ++PolyCounts[i];
                    continue;
                }
                bool onPath = false;
                // Positions 1..i-1 are checked; position 0 is f, handled above.
                for (int p = 1; p <= i - 1; ++p) onPath = onPath || PathLists[i - 1][p][q] == w;
                if (onPath) continue;
                std::int64_t c = ++PathCounts[i];
                for (int p = 0; p <= i; ++p) PathLists[i][p].resize(c + 1);
                for (int p = 0; p <= i - 1; ++p) PathLists[i][p][c] = PathLists[i - 1][p][q];
                PathLists[i][i][c] = w;
            }
        }
    }
    // 9., 10.
    for (int k = 0; k <= 2 && k <= n; ++k) PathCounts[k] = PolyCounts[k] = 0;
    // Open paths were found in both orientations. Each cycle of k ties was found once per start
    // node and direction, 2k times: a triangle gives 6 closings, and 6 / 6 = 1. Sizes 0..2 were
    // just zeroed, so only sizes 3 and up carry counts.
    for (int k = 3; k <= m; ++k) {
        PathCounts[k] = std::llround(PathCounts[k] / 2.0);
        PolyCounts[k] = std::llround(PolyCounts[k] / (2.0 * k));
    }
}

void LiteralNet::RecountPathPolyChange(int i, int j, int starLimit, int pathLimit, int polyLimit,
                                       std::vector<std::int64_t>& pathChange, std::vector<std::int64_t>& polyChange) {
    pathChange.assign(n + 1, 0);
    polyChange.assign(n + 1, 0);
    // Counts before and after flipping the cell. Afterwards Adjacency is restored, but the count
    // fields and PathLists describe the toggled network.
    CountStatistics(starLimit, pathLimit, polyLimit);
    // Counts run to the largest of the three limits, the star limit included.
    const int m = std::max({starLimit, pathLimit, polyLimit});
    std::vector<std::int64_t> paths(n + 1), polys(n + 1);
    for (int k = 3; k <= m; ++k) {
        paths[k] = PathCounts[k];
        polys[k] = PolyCounts[k];
    }
    Adjacency[i][j] = 1 - Adjacency[i][j];
    CountStatistics(starLimit, pathLimit, polyLimit);
    for (int k = 3; k <= m; ++k) {
        pathChange[k] = PathCounts[k] - paths[k];
        polyChange[k] = PolyCounts[k] - polys[k];
    }
    Adjacency[i][j] = 1 - Adjacency[i][j];
}

std::array<std::int64_t, 3> LiteralNet::AttrDyadChange(int i, int j, int r) const {
    std::array<std::int64_t, 3> c{};
    // Only the dyad's own class moves: +1 on adding, -1 on removing.
    c[DyadClass(i, j, r)] = Adjacency[i][j] == 1 ? -1 : 1;
    return c;
}

std::array<std::int64_t, 8> LiteralNet::AttrTwoStarChange(int i, int j, int r) const {
    std::array<std::int64_t, 8> c{};
    for (int t = 1; t <= n; ++t) {
        if (t == i || t == j) continue;
        // For each third node t, this classifies the 2-star centred at i with ends j and t, and
        // the one centred at j with ends i and t.
        if (Tie(i, t)) ++c[TwoStarClass(i, j, t, r)];
        if (Tie(j, t)) ++c[TwoStarClass(j, i, t, r)];
    }
    if (Adjacency[i][j] == 1)
        for (auto& v : c) v = -v;
    return c;
}

std::array<std::int64_t, 4> LiteralNet::AttrTriangleChange(int i, int j, int r) const {
    std::array<std::int64_t, 4> c{};
    for (int t = 1; t <= n; ++t)
        if (t != i && t != j && Tie(i, t) && Tie(j, t)) ++c[TriangleClass(i, j, t, r)];
    if (Adjacency[i][j] == 1)
        for (auto& v : c) v = -v;
    return c;
}

std::int64_t LiteralNet::StarChangeDouble(int a, int b, int c, int d, int k) const {
    auto B = [](int x, int y) { return LiteralBinomial(x, y); };
    auto D = [this](int x) { return Degree(x); };
    // A shared node keeps its degree, and its loss and gain cancel. What remains is the loss at
    // the removed tie's far end and the gain at the added tie's far end. For example, disjoint
    // dyads with degrees 3, 2, 1, 0 and k = 2 give -2 - 1 + 1 + 0 = -2.
    if (a == c) return -B(D(b) - 1, k - 1) + B(D(d), k - 1);
    if (a == d) return -B(D(b) - 1, k - 1) + B(D(c), k - 1);
    if (b == c) return -B(D(a) - 1, k - 1) + B(D(d), k - 1);
    if (b == d) return -B(D(a) - 1, k - 1) + B(D(c), k - 1);
    return -B(D(a) - 1, k - 1) - B(D(b) - 1, k - 1) + B(D(c), k - 1) + B(D(d), k - 1);
}

std::int64_t LiteralNet::TriangleChangeDouble(int a, int b, int c, int d) const {
    std::int64_t v = 0;
    for (int t = 1; t <= n; ++t) {
        // Third nodes outside the four lose the common neighbours of a and b and gain those of c
        // and d.
        if (t == a || t == b || t == c || t == d) continue;
        if (Tie(a, t) && Tie(b, t)) --v;
        if (Tie(c, t) && Tie(d, t)) ++v;
    }
    // With a shared node, a triangle on both far ends would need the other dyad as a side, absent
    // before and gone after. With four distinct nodes, the ties among them are unaffected, so the
    // four checks below use them directly.
    if (a == c || a == d || b == c || b == d) return v;
    if (Tie(a, c) && Tie(b, c)) --v;
    if (Tie(a, d) && Tie(b, d)) --v;
    if (Tie(a, c) && Tie(a, d)) ++v;
    if (Tie(b, c) && Tie(b, d)) ++v;
    return v;
}

std::int64_t LiteralNet::ThreePathChangeDouble(int a, int b, int c, int d) const {
    // isP marks the removed dyad. Losses are counted in the network before the removal, and gains
    // through (c, d) skip (a, b), so gains count the network after it.
    auto isP = [a, b](int x, int y) { return (x == a && y == b) || (x == b && y == a); };
    std::int64_t v = 0;
    for (int s = 1; s <= n; ++s) {
        if (s != a && s != b)
            for (int t = 1; t <= n; ++t) {
                if (t == a || t == b || t == s) continue;
                if (Tie(a, s) && Tie(b, t)) --v;
                if (Tie(a, s) && Tie(s, t)) --v;
                if (Tie(b, s) && Tie(s, t)) --v;
            }
        if (s != c && s != d)
            for (int t = 1; t <= n; ++t) {
                if (t == c || t == d || t == s) continue;
                if (Tie(c, s) && Tie(d, t) && !isP(s, c) && !isP(d, t)) ++v;
                if (Tie(c, s) && Tie(s, t) && !isP(s, t) && !isP(s, c)) ++v;
                if (Tie(d, s) && Tie(s, t) && !isP(s, t) && !isP(s, d)) ++v;
            }
    }
    return v;
}

void LiteralNet::RecountPathPolyChangeDouble(int a, int b, int c, int d, std::vector<std::int64_t>& pathChange,
                                             std::vector<std::int64_t>& polyChange) {
    pathChange.assign(n + 1, 0);
    polyChange.assign(n + 1, 0);
    // Same scheme as the single toggle, but with the limits stored at construction; both dyads
    // flip between the counts.
    CountStatistics(MaxStar, MaxPath, MaxPoly);
    const int m = std::max({MaxStar, MaxPath, MaxPoly});
    std::vector<std::int64_t> paths(n + 1), polys(n + 1);
    for (int k = 3; k <= m; ++k) {
        paths[k] = PathCounts[k];
        polys[k] = PolyCounts[k];
    }
    Adjacency[a][b] = 1 - Adjacency[a][b];
    Adjacency[c][d] = 1 - Adjacency[c][d];
    CountStatistics(MaxStar, MaxPath, MaxPoly);
    for (int k = 3; k <= m; ++k) {
        pathChange[k] = PathCounts[k] - paths[k];
        polyChange[k] = PolyCounts[k] - polys[k];
    }
    Adjacency[a][b] = 1 - Adjacency[a][b];
    Adjacency[c][d] = 1 - Adjacency[c][d];
}

std::array<std::int64_t, 3> LiteralNet::AttrDyadChangeDouble(int a, int b, int c, int d, int r) const {
    std::array<std::int64_t, 3> v{};
    // If both dyads fall in the same class, the two entries cancel to zero.
    v[DyadClass(a, b, r)] -= 1;
    v[DyadClass(c, d, r)] += 1;
    return v;
}

std::array<std::int64_t, 8> LiteralNet::AttrTwoStarChangeDouble(int a, int b, int c, int d, int r) const {
    // Disjoint dyads share no 2-star, so the two single changes add.
    if (a != c && a != d && b != c && b != d) {
        auto v = AttrTwoStarChange(a, b, r);
        auto w = AttrTwoStarChange(c, d, r);
        for (int k = 0; k < 8; ++k) v[k] += w[k];
        return v;
    }
    // The swaps rename ends so that a == c. s is then the shared node, p the removed end and q the
    // added end.
    if (a == d) std::swap(c, d);
    if (b == c) std::swap(a, b);
    if (b == d) {
        std::swap(c, d);
        std::swap(a, b);
    }
    const int s = a, p = b, q = d;
    std::array<std::int64_t, 8> v{};
    // This loses 2-stars centred at p with end s and gains 2-stars centred at q with end s. At s,
    // each other neighbour t trades partner p for q. Since q is not yet tied to s, no star p-s-q
    // exists before or after.
    for (int t = 1; t <= n; ++t)
        if (t != s && Tie(p, t)) --v[TwoStarClass(p, s, t, r)];
    for (int t = 1; t <= n; ++t)
        if (Tie(q, t)) ++v[TwoStarClass(q, s, t, r)];
    for (int t = 1; t <= n; ++t)
        if (t != p && Tie(s, t)) {
            --v[TwoStarClass(s, p, t, r)];
            ++v[TwoStarClass(s, q, t, r)];
        }
    return v;
}

std::array<std::int64_t, 4> LiteralNet::AttrTriangleChangeDouble(int a, int b, int c, int d, int r) const {
    std::array<std::int64_t, 4> v{};
    // Mirrors TriangleChangeDouble, with each lost or gained triangle entered under its class.
    for (int t = 1; t <= n; ++t) {
        if (t == a || t == b || t == c || t == d) continue;
        if (Tie(a, t) && Tie(b, t)) --v[TriangleClass(a, b, t, r)];
        if (Tie(c, t) && Tie(d, t)) ++v[TriangleClass(c, d, t, r)];
    }
    if (a == c || a == d || b == c || b == d) return v;
    if (Tie(a, c) && Tie(b, c)) --v[TriangleClass(a, b, c, r)];
    if (Tie(a, d) && Tie(b, d)) --v[TriangleClass(a, b, d, r)];
    if (Tie(a, c) && Tie(a, d)) ++v[TriangleClass(a, c, d, r)];
    if (Tie(b, c) && Tie(b, d)) ++v[TriangleClass(b, c, d, r)];
    return v;
}

}  // namespace vellamy::reference

/*
 * Reference Metropolis steps that run on the literal network: each step draws a dyad or a tie
 * move, adds up every enabled change statistic times its parameter in long double, and accepts
 * when exp(sum) is above a uniform draw. The single step flips one entry of net.Adjacency. The
 * double step moves one tie to an empty dyad. It also keeps net.TieSlots matched to the ties: it
 * builds the list on first use and afterwards edits it only where the move happened.
 */
#include "LiteralSteps.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "stats/ModelTerms.h"
#include "random/Random.h"

namespace vellamy::reference {

namespace {

// Draws i from UniformInt(n) + 1 and redraws j until it differs, so n must be at least 2 or the
// loop never ends.
std::pair<int, int> DrawDyad(const LiteralNet& net, RandomGenerator& rng) {
    const auto n = static_cast<std::uint64_t>(net.n);
    int i = static_cast<int>(rng.UniformInt(n)) + 1, j;
    do j = static_cast<int>(rng.UniformInt(n)) + 1;
    while (j == i);
    // Ordering to i < j makes every step read and write the upper triangle of Adjacency.
    if (i > j) std::swap(i, j);
    return {i, j};
}

// The ten attribute terms of row a from their class counts, in the parameter file's order.
void AddAttributeTerms(long double& sum, const ModelTerms& model, int a, const std::array<std::int64_t, 3>& D,
                       const std::array<std::int64_t, 8>& T, const std::array<std::int64_t, 4>& R) {
    // Each parameter row is read from index 1. A two-star class such as T[7] feeds q[1], q[2],
    // q[3] and q[4], so the same class can add to several terms.
    const auto& p = model.AttrDyadParams[a];
    const auto& q = model.AttrTwoStarParams[a];
    const auto& t = model.AttrTriangleParams[a];
    sum += static_cast<long double>(D[2]) * p[1];
    sum += static_cast<long double>(D[1]) * p[2];
    sum += static_cast<long double>(T[4] + T[5] + T[6] + T[7]) * q[1];
    sum += static_cast<long double>(T[6] + T[7]) * q[2];
    sum += static_cast<long double>(T[1] + T[5] + T[7]) * q[3];
    sum += static_cast<long double>(T[7]) * q[4];
    sum += static_cast<long double>(T[5]) * q[5];
    sum += static_cast<long double>(R[2] + R[3]) * t[1];
    sum += static_cast<long double>(R[1] + R[3]) * t[2];
    sum += static_cast<long double>(R[3]) * t[3];
}

}  // namespace

LiteralStepResult LiteralSingleToggleStep(LiteralNet& net, const ModelTerms& model, RandomGenerator& rng) {
    const auto [i, j] = DrawDyad(net, rng);

    const auto stars = net.StarChange(i, j, model.MaxStar);
    std::vector<std::int64_t> pathChange(net.n + 1, 0), polyChange(net.n + 1, 0);
    // Above size 3, one recount fills every path and poly size. Otherwise only size 3 comes from
    // its own scan, and the other entries stay 0.
    if (model.MaxPath > 3 || model.MaxPoly > 3) {
        net.RecountPathPolyChange(i, j, model.MaxStar, model.MaxPath, model.MaxPoly, pathChange, polyChange);
    } else {
        if (model.MaxPath == 3) pathChange[3] = net.ThreePathChange(i, j);
        if (model.MaxPoly == 3) polyChange[3] = net.TriangleChange(i, j);
    }
    // The sum starts from the edge change; each enabled star, path and poly size adds its change
    // times its parameter.
    long double sum = static_cast<long double>(net.EdgeChange(i, j)) * model.EdgeParam;
    for (int k = 2; k <= model.MaxStar; ++k)
        if (model.StarOn[k]) sum += static_cast<long double>(stars[k]) * model.StarParams[k];
    for (int k = 3; k <= model.MaxPath; ++k)
        if (model.PathOn[k]) sum += static_cast<long double>(pathChange[k]) * model.PathParams[k];
    for (int k = 3; k <= model.MaxPoly; ++k)
        if (model.PolyOn[k]) sum += static_cast<long double>(polyChange[k]) * model.PolyParams[k];
    // T and R stay zero when MaxStar or MaxPoly is 0, so those attribute terms add nothing.
    for (int a = 1; a <= model.AttributeCount; ++a) {
        const auto D = net.AttrDyadChange(i, j, a);
        std::array<std::int64_t, 8> T{};
        std::array<std::int64_t, 4> R{};
        if (model.MaxStar > 0) T = net.AttrTwoStarChange(i, j, a);
        if (model.MaxPoly > 0) R = net.AttrTriangleChange(i, j, a);
        AddAttributeTerms(sum, model, a, D, T, R);
    }
    // A sum of 0 gives exp(0) = 1, which is accepted for any u below 1; a sum of -1 gives about
    // 0.37.
    const double u = rng.UniformReal();
    LiteralStepResult result{i, j, std::exp(sum) > u};
    // A flip turns 0 into 1 and 1 into 0.
    if (result.toggled) net.Adjacency[i][j] = static_cast<std::int16_t>(1 - net.Adjacency[i][j]);
    return result;
}

LiteralStepResult LiteralDoubleToggleStep(LiteralNet& net, const ModelTerms& model, RandomGenerator& rng) {
    // Every unordered pair counts once: n = 4 gives 6 dyads.
    const std::int64_t dyads = static_cast<std::int64_t>(net.n) * (net.n - 1) / 2;
    std::int64_t ties = 0;
    for (int i = 1; i < net.n; ++i)
        for (int j = i + 1; j <= net.n; ++j) ties += net.Tie(i, j);
    // With no tie there is nothing to move, and with every dyad tied there is nowhere to move it.
    // Either way the step returns the default result without using the generator.
    if (ties == 0 || ties == dyads) return {};
    // The list is built only when empty. The index drawn below ties assumes it lists exactly the
    // current ties.
    if (net.TieSlots.empty())
        for (int i = 1; i < net.n; ++i)
            for (int j = i + 1; j <= net.n; ++j)
                if (net.Tie(i, j)) net.TieSlots.emplace_back(i, j);

    auto [a, b] = DrawDyad(net, rng);
    int c, d;
    // A tied draw becomes the source, and the target is redrawn until empty. An empty draw becomes
    // the target, and the source is a uniform pick from TieSlots.
    if (net.Tie(a, b)) {
        do std::tie(c, d) = DrawDyad(net, rng);
        while (net.Tie(c, d));
    } else {
        c = a, d = b;
        std::tie(a, b) = net.TieSlots[rng.UniformInt(static_cast<std::uint64_t>(ties))];
    }

    long double sum = 0;
    // Star sizes are capped at n.
    for (int k = 2; k <= std::min(model.MaxStar, net.n); ++k)
        if (model.StarOn[k]) sum += static_cast<long double>(net.StarChangeDouble(a, b, c, d, k)) * model.StarParams[k];
    std::vector<std::int64_t> pathChange(net.n + 1, 0), polyChange(net.n + 1, 0);
    if (model.MaxPath > 3 || model.MaxPoly > 3) {
        net.RecountPathPolyChangeDouble(a, b, c, d, pathChange, polyChange);
    } else {
        if (model.MaxPath == 3) pathChange[3] = net.ThreePathChangeDouble(a, b, c, d);
        if (model.MaxPoly == 3) polyChange[3] = net.TriangleChangeDouble(a, b, c, d);
    }
    for (int k = 3; k <= model.MaxPath; ++k)
        if (model.PathOn[k]) sum += static_cast<long double>(pathChange[k]) * model.PathParams[k];
    for (int k = 3; k <= model.MaxPoly; ++k)
        if (model.PolyOn[k]) sum += static_cast<long double>(polyChange[k]) * model.PolyParams[k];
    // Unlike the single step, all three attribute changes are always computed.
    for (int r = 1; r <= model.AttributeCount; ++r)
        AddAttributeTerms(sum, model, r, net.AttrDyadChangeDouble(a, b, c, d, r), net.AttrTwoStarChangeDouble(a, b, c, d, r),
                          net.AttrTriangleChangeDouble(a, b, c, d, r));

    const double u = rng.UniformReal();
    LiteralStepResult result{a, b, std::exp(sum) > u};
    if (result.toggled) {
        // The tie count stays the same. The slot that held (a, b) now holds (c, d), so the list
        // matches the ties without a rebuild.
        net.Adjacency[a][b] = 0;
        net.Adjacency[c][d] = 1;
        for (auto& slot : net.TieSlots)
            if (slot == std::pair{a, b}) slot = {c, d};
    }
    return result;
}

}  // namespace vellamy::reference

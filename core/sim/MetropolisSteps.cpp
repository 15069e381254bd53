// The three Metropolis steps of the ERGM sampler.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "sim/Acceptance.h"
#include "sim/MetropolisSampler.h"
#include "stats/AttributeTerms.h"
#include "stats/StructuralTerms.h"

namespace vellamy {
namespace {

// Adds the ten attribute terms of row r to the sum, one by one in their order.
void AddAttributeTerms(long double& sum, const std::array<std::int64_t, kAttributeTermCount>& changes,
                       const std::array<double, kAttributeTermCount>& params) {
    for (int t = 0; t < kAttributeTermCount; ++t) sum += static_cast<long double>(changes[t]) * params[t];
}

// Adds every structural family's weighted changes, family by family in the table's order and
// size by size: the table is unrolled at compile time, so each family reads its own fields.
template <class ChangesOf, std::size_t... t>
[[gnu::always_inline]] inline void AddStructuralTerms(long double& sum, const ModelTerms& model, std::int32_t nodeCount, ChangesOf&& changesOf,
                        std::index_sequence<t...>) {
    auto add = [&]<std::size_t index>(std::integral_constant<std::size_t, index>) {
        constexpr StructuralTerm term = kStructuralTerms[index];
        const std::vector<std::uint8_t>& on = model.*term.On;
        const std::vector<double>& params = model.*term.Params;
        const std::vector<std::int64_t>& change = changesOf(term.Family);
        const std::int32_t last = std::min(model.*term.Max, nodeCount);
        for (std::int32_t k = term.FirstSize; k <= last; ++k)
            if (on[k]) sum += static_cast<long double>(change[k]) * params[k];
    };
    (add(std::integral_constant<std::size_t, t>{}), ...);
}

constexpr auto kTerms = std::make_index_sequence<kStructuralTerms.size()>{};

}  // namespace

[[gnu::always_inline]] inline void MetropolisSampler::ToggleDyad(TStaticSocioNet& net, RandomGenerator& rng,
                                                                 std::int32_t i, std::int32_t j, bool tieNoTie) {
    const ModelTerms& m = Model;
    const std::int64_t edgeChange = changes_.ComputeSingleToggleChanges(net, m, i, j);
    EdgeChange = static_cast<std::int32_t>(edgeChange);

    long double sum = static_cast<long double>(edgeChange) * m.EdgeParam;
    AddStructuralTerms(
        sum, m, net.NodeCount, [this](StructuralFamily f) -> const auto& { return changes_.Change(f); }, kTerms);
    for (std::int32_t k = 1; k <= m.MaxNestedStar; ++k)
        if (m.NestedStarOn[k]) sum += static_cast<long double>(m.NestedStarParams[k]) * changes_.NestedStarChange[k];
    for (std::int32_t a = 1; a <= m.AttributeCount; ++a)
        AddAttributeTerms(sum, AttributeTermChanges(changes_, a), AttributeTermParams(m, a));
    const bool networkTerms = !NetworkTerms.Empty();
    if (networkTerms) sum += NetworkTerms.ToggleSum(net, i, j);
    if (tieNoTie) sum += logRatios_.Of(edgeChange > 0, net.Adjacency.TieCount(), net.NodeCount);

    const double u = rng.UniformReal();
    Toggled = Accept(sum, u) ? 1 : 0;
    // The edge change tells which way the toggle goes: no search for the tie first.
    if (Toggled) edgeChange > 0 ? net.Adjacency.AddTie(i, j) : net.Adjacency.RemoveTie(i, j);
    if (Toggled && networkTerms) NetworkTerms.AfterToggle(net, i, j);
}

void MetropolisSampler::SingleToggleStep(TStaticSocioNet& net, RandomGenerator& rng) {
    std::tie(DyadI, DyadJ) = net.PickRandomDyad(rng);
    ToggleDyad(net, rng, DyadI, DyadJ, false);
}

double MetropolisSampler::TieNoTieLogRatio(bool adding, std::int64_t ties, std::int64_t dyads) {
    const auto e = static_cast<double>(ties), d = static_cast<double>(dyads);
    if (adding)  // q(remove it from E + 1 ties) / q(add it)
        return ties == 0 ? std::log((d + 1) / 2) : std::log1p(d / (e + 1));
    // q(add it back to E - 1 ties) / q(remove it)
    return ties == 1 ? std::log(2 / (d + 1)) : std::log(e / (d + e));
}

void MetropolisSampler::TieNoTieStep(TStaticSocioNet& net, RandomGenerator& rng) {
    const Adjacency& ties = net.Adjacency;
    if (ties.TieCount() > 0 && (rng.Next() >> 63) != 0) {
        std::tie(DyadI, DyadJ) = ties.RandomTie(rng);
    } else {
        std::tie(DyadI, DyadJ) = net.PickRandomDyad(rng);
    }
    ToggleDyad(net, rng, DyadI, DyadJ, true);
}

void MetropolisSampler::DoubleToggleStep(TStaticSocioNet& net, RandomGenerator& rng) {
    const ModelTerms& m = Model;
    Adjacency& ties = net.Adjacency;
    const std::int64_t n = net.NodeCount;
    const std::int64_t dyads = n * (n - 1) / 2;
    const std::int64_t tieCount = ties.TieCount();
    // Without a tie, or without an empty dyad, there is no move: the step ends unchanged.
    if (tieCount == 0 || tieCount == dyads) {
        Toggled = 0;
        return;
    }
    if (!ties.TieIndexEnabled()) ties.EnableTieIndex();
    if (net.NodeCount >= FetchAheadNodeCount)
        lookAhead_.Advance(ties, m.AttributeCount > 0 ? net.Attributes[1].data() : nullptr, rng);

    auto [a, b] = net.PickRandomDyad(rng);
    std::int32_t c, d;
    if (ties.Tie(a, b)) {
        // The partner is uniform among the empty dyads: repeated uniform draws, as in a sparse
        // network nearly every draw is empty.
        do std::tie(c, d) = net.PickRandomDyad(rng);
        while (ties.Tie(c, d));
    } else {
        c = a, d = b;
        // The partner is uniform among the ties: drawn from the tie index in one draw, the law
        // of repeated dyad draws without their D/E tries.
        std::tie(a, b) = ties.TieAt(static_cast<std::int64_t>(rng.UniformInt(static_cast<std::uint64_t>(tieCount))));
    }
    DyadI = a, DyadJ = b;
    AddedI = c, AddedJ = d;

    // The move changes the statistics as removing (a, b) and then adding (c, d) to the network
    // without (a, b) do: the one-pass changes of the two toggles, with the tie taken out
    // between them, give every double-toggle operation's value at once.
    const bool networkTerms = !NetworkTerms.Empty();
    long double sum = networkTerms ? NetworkTerms.MoveSum(net, a, b, c, d) : 0;
    changes_.ComputeDoubleToggleRemoval(net, m, a, b);
    ties.HideTie(a, b);
    changes_.ComputeDoubleToggleAddition(net, m, c, d);

    AddStructuralTerms(
        sum, m, net.NodeCount, [this](StructuralFamily f) -> const auto& { return changes_.ChangeDouble(f); }, kTerms);
    for (std::int32_t r = 1; r <= m.AttributeCount; ++r)
        AddAttributeTerms(sum, AttributeTermChangesDouble(changes_, r), AttributeTermParams(m, r));

    const double u = rng.UniformReal();
    Toggled = Accept(sum, u) ? 1 : 0;
    // (a, b) is still out: most moves are accepted, and then its removal stands and (c, d)
    // takes its place in the tie index. The partner draw stays uniform whatever the order of
    // the slots.
    if (Toggled) {
        ties.ReplaceHiddenTie(c, d);
        if (networkTerms) NetworkTerms.AfterMove(net, a, b, c, d);
    } else {
        ties.RestoreTie(a, b);
    }
}

}  // namespace vellamy

// The two Metropolis steps of the ERGM sampler.
//
// Both accept a proposal with probability min(1, exp(S)), S the change in the model's
// weighted statistics summed in extended precision. One uniform draw per step, always made,
// so a seed fixes the whole chain.
#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/Acceptance.h"
#include "stats/AttributeTerms.h"

namespace vellamy {
namespace {

// Adds the ten attribute terms of row r to the sum, one by one in their order.
void AddAttributeTerms(long double& sum, const std::array<std::int64_t, kAttributeTermCount>& changes,
                       const std::array<double, kAttributeTermCount>& params) {
    for (int t = 0; t < kAttributeTermCount; ++t) sum += static_cast<long double>(changes[t]) * params[t];
}

}  // namespace

void TStaticSocioNet::SingleToggleStep() {
    RandomGenerator& rng = Random();
    PickRandomDyad(rng);
    const std::int32_t i = DyadI, j = DyadJ;
    const std::int64_t edgeChange = ComputeSingleToggleChanges(i, j);

    long double sum = static_cast<long double>(edgeChange) * EdgeParam;
    for (std::int32_t k = 2; k <= MaxStar; ++k)
        if (StarOn[k]) sum += static_cast<long double>(StarChange[k]) * StarParams[k];
    for (std::int32_t k = 3; k <= MaxPath; ++k)
        if (PathOn[k]) sum += static_cast<long double>(PathChange[k]) * PathParams[k];
    for (std::int32_t k = 3; k <= MaxPoly; ++k)
        if (PolyOn[k]) sum += static_cast<long double>(PolyChange[k]) * PolyParams[k];
    for (std::int32_t k = 1; k <= MaxNestedStar; ++k)
        if (NestedStarOn[k]) sum += static_cast<long double>(NestedStarParams[k]) * NestedStarChange[k];
    for (std::int32_t a = 1; a <= AttributeCount; ++a)
        AddAttributeTerms(sum, AttributeTermChanges(*this, a), AttributeTermParams(*this, a));

    const double u = rng.UniformReal();
    Toggled = Accept(sum, u) ? 1 : 0;
    if (Toggled) Adjacency.Toggle(i, j);
}

void TStaticSocioNet::DoubleToggleStep() {
    const std::int64_t n = NodeCount;
    const std::int64_t dyads = n * (n - 1) / 2;
    const std::int64_t ties = Adjacency.TieCount();
    // Without a tie, or without an empty dyad, there is no move: the step ends unchanged.
    if (ties == 0 || ties == dyads) {
        Toggled = 0;
        return;
    }
    if (!Adjacency.TieIndexEnabled()) Adjacency.EnableTieIndex();
    if (NodeCount >= FetchAheadNodeCount)
        lookAhead_.Advance(Adjacency, AttributeCount > 0 ? Attributes[1].data() : nullptr, Random());

    PickRandomDyad();
    std::int32_t a, b, c, d;
    if (Adjacency.Tie(DyadI, DyadJ)) {
        a = DyadI, b = DyadJ;
        // The partner is uniform among the empty dyads: repeated uniform draws, as in a sparse
        // network nearly every draw is empty.
        do PickRandomDyad();
        while (Adjacency.Tie(DyadI, DyadJ));
        c = DyadI, d = DyadJ;
    } else {
        c = DyadI, d = DyadJ;
        // The partner is uniform among the ties: drawn from the tie index in one draw, the law
        // of repeated dyad draws without their D/E tries.
        auto [ti, tj] = Adjacency.TieAt(static_cast<std::int64_t>(Random().UniformInt(static_cast<std::uint64_t>(ties))));
        a = DyadI = ti, b = DyadJ = tj;
    }

    // The move changes the statistics as removing (a, b) and then adding (c, d) to the network
    // without (a, b) do: the one-pass changes of the two toggles, with the tie taken out
    // between them, give every double-toggle operation's value at once.
    ComputeToggleChanges<ChangeTarget::DoubleFirst>(a, b);
    Adjacency.HideTie(a, b);
    ComputeToggleChanges<ChangeTarget::DoubleSecond>(c, d);

    const std::int32_t lastStar = LastStar(MaxStar);
    long double sum = 0;
    for (std::int32_t k = 2; k <= lastStar; ++k)
        if (StarOn[k]) sum += static_cast<long double>(starChangeDouble_[k]) * StarParams[k];
    for (std::int32_t k = 3; k <= MaxPath; ++k)
        if (PathOn[k]) sum += static_cast<long double>(PathChangeDouble[k]) * PathParams[k];
    for (std::int32_t k = 3; k <= MaxPoly; ++k)
        if (PolyOn[k]) sum += static_cast<long double>(PolyChangeDouble[k]) * PolyParams[k];
    for (std::int32_t r = 1; r <= AttributeCount; ++r)
        AddAttributeTerms(sum, AttributeTermChangesDouble(*this, r), AttributeTermParams(*this, r));

    const double u = Random().UniformReal();
    Toggled = Accept(sum, u) ? 1 : 0;
    // (a, b) is still out: most moves are accepted, and then its removal stands and (c, d)
    // takes its place in the tie index. The partner draw stays uniform whatever the order of
    // the slots.
    if (Toggled) {
        Adjacency.ReplaceHiddenTie(c, d);
    } else {
        Adjacency.RestoreTie(a, b);
    }
}

}  // namespace vellamy

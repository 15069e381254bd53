// Structural change statistics of a double toggle: the present tie (a, b) removed and the
// absent dyad (c, d) added in one move.
#include "net/TStaticSocioNet.h"
#include "stats/MyMath.h"
#include "stats/NeighbourSets.h"

namespace vellamy {

std::int64_t TStaticSocioNet::StarChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                               std::int32_t k) const {
    // A shared node keeps its degree and its stars; the other end of (a, b) loses the stars
    // through the removed tie, the other end of (c, d) gains those through the added one.
    auto lost = [&](NodeId v) { return Binomial(Degree(v) - 1, k - 1); };
    auto gained = [&](NodeId v) { return Binomial(Degree(v), k - 1); };
    if (a == c) return -lost(b) + gained(d);
    if (a == d) return -lost(b) + gained(c);
    if (b == c) return -lost(a) + gained(d);
    if (b == d) return -lost(a) + gained(c);
    return -lost(a) - lost(b) + gained(c) + gained(d);
}

std::int64_t TStaticSocioNet::TriangleChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c,
                                                   std::int32_t d) const {
    std::int64_t value = 0;
    ForEachCommon(Adjacency.Neighbours(a), Adjacency.Neighbours(b), [&](NodeId t) {
        if (t != c && t != d) --value;
    });
    ForEachCommon(Adjacency.Neighbours(c), Adjacency.Neighbours(d), [&](NodeId t) {
        if (t != a && t != b) ++value;
    });
    if (a == c || a == d || b == c || b == d) return value;
    const auto& ties = Adjacency;
    if (TieOf(ties, a, c) && TieOf(ties, b, c)) --value;
    if (TieOf(ties, a, d) && TieOf(ties, b, d)) --value;
    if (TieOf(ties, a, c) && TieOf(ties, a, d)) ++value;
    if (TieOf(ties, b, c) && TieOf(ties, b, d)) ++value;
    return value;
}

std::int64_t TStaticSocioNet::ThreePathChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    // The 3-paths through (a, b) are lost; those through (c, d) are gained in the network
    // without (a, b), which the closed form reads with that tie taken out for a moment.
    std::int64_t value = ThreePathChange(a, b);
    const bool removed = Adjacency.HideTie(a, b);
    value += ThreePathChange(c, d);
    if (removed) Adjacency.RestoreTie(a, b);
    return value;
}

}  // namespace vellamy

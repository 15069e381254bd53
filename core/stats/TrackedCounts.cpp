#include "stats/TrackedCounts.h"

#include <algorithm>
#include <tuple>

#include "io/Errors.h"

namespace vellamy {

void TrackedCounts::Start(const TStaticSocioNet& net, const StopSizes& stops, bool perStep) {
    VELLAMY_CHECK(CanTrack(stops), "statistics of sizes above 3 cannot be tracked");
    stops_ = stops;
    sizeThree_ = std::max(stops.Path, stops.Poly) >= 3;
    perStep_ = sizeThree_ && perStep;
    degreeCounts_ = CountDegrees(net);
    maxDegree_ = 0;
    for (std::size_t d = 0; d < degreeCounts_.size(); ++d)
        if (degreeCounts_[d] != 0) maxDegree_ = static_cast<std::int32_t>(d);
    threePaths_ = triangleCount_ = 0;
    if (perStep_) {
        const auto [threePaths, triangles] = CountThreePathsAndTriangles(net);
        threePaths_ = threePaths;
        triangleCount_ = triangles;
    }
}

void TrackedCounts::AfterToggle(const TStaticSocioNet& net, std::int32_t i, std::int32_t j,
                                const std::int64_t* threePathChange, const std::int64_t* triangleChange) {
    const bool added = net.Adjacency.Tie(i, j);
    const std::int32_t step = added ? 1 : -1;
    MoveDegree(net.Degree(i) - step, net.Degree(i));
    MoveDegree(net.Degree(j) - step, net.Degree(j));
    // The change of toggling the dyad back, on the network as it is now, is the negated change
    // the toggle made.
    if (!perStep_) return;
    threePaths_ += threePathChange ? *threePathChange : -kernel_.ThreePathChange(net, i, j);
    triangleCount_ += triangleChange ? *triangleChange : -kernel_.TriangleChange(net, i, j);
}

void TrackedCounts::AfterMove(TStaticSocioNet& net, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                              const std::int64_t* threePathChange, const std::int64_t* triangleChange) {
    // Each node's degree moved by its net change: a node shared by both dyads keeps its own.
    const std::int32_t nodes[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
        const std::int32_t v = nodes[k];
        bool seen = false;
        for (int e = 0; e < k; ++e) seen |= nodes[e] == v;
        if (seen) continue;
        const std::int32_t delta = (v == c || v == d ? 1 : 0) - (v == a || v == b ? 1 : 0);
        if (delta != 0) MoveDegree(net.Degree(v) - delta, net.Degree(v));
    }
    if (!perStep_) return;
    if (threePathChange && triangleChange) {
        threePaths_ += *threePathChange;
        triangleCount_ += *triangleChange;
        return;
    }
    // The addition of (c, d) on the network without (a, b), then the removal of (a, b) from
    // the network as it was: the latter seen from the network without either tie.
    std::int64_t paths = -kernel_.ThreePathChange(net, c, d), triangles = -kernel_.TriangleChange(net, c, d);
    net.Adjacency.HideTie(c, d);
    paths -= kernel_.ThreePathChange(net, a, b);
    triangles -= kernel_.TriangleChange(net, a, b);
    net.Adjacency.RestoreTie(c, d);
    threePaths_ += threePathChange ? *threePathChange : paths;
    triangleCount_ += triangleChange ? *triangleChange : triangles;
}

NetworkCounts TrackedCounts::Counts(const TStaticSocioNet& net) const {
    // Only the sizes the line holds: at 100 000 nodes arrays of every size would cost more
    // than the counts.
    const auto entries = static_cast<std::size_t>(std::max({stops_.Star, stops_.Path, stops_.Poly, 3})) + 1;
    NetworkCounts counts;
    counts.EdgeCount = net.Adjacency.TieCount();
    counts.StarCounts = StarCountsFromDegrees(degreeCounts_, maxDegree_, stops_.Star, net.NodeCount, entries);
    counts.PathCounts.assign(entries, 0);
    counts.PolyCounts.assign(entries, 0);
    if (sizeThree_ && net.NodeCount >= 3) {
        if (perStep_) {
            counts.PathCounts[3] = threePaths_;
            counts.PolyCounts[3] = triangleCount_;
        } else {
            std::tie(counts.PathCounts[3], counts.PolyCounts[3]) = CountThreePathsAndTriangles(net);
        }
    }
    return counts;
}

}  // namespace vellamy

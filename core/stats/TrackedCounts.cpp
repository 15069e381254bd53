/*
 * Keeps a simulation's tie, star, 3-path and triangle counts current across the chain instead of
 * recounting at every sample. Start counts the network once. After that, every accepted step must
 * be reported through AfterToggle or AfterMove, which shift the degree histogram and, when size-3
 * counts are kept per step, add the step's precomputed changes. Counts then assembles the totals
 * from the histogram, the network's tie count, and either the kept size-3 totals or a fresh count.
 */
#include "stats/TrackedCounts.h"

#include <algorithm>
#include <tuple>

#include "io/Errors.h"

namespace vellamy {

void TrackedCounts::Start(const TStaticSocioNet& net, const StopSizes& stops, bool perStep) {
    VELLAMY_CHECK(CanTrack(stops), "statistics of sizes above 3 cannot be tracked");
    stops_ = stops;
    // CanTrack bars sizes above 3, so this is true exactly when a size of 3 is saved.
    sizeThree_ = std::max(stops.Path, stops.Poly) >= 3;
    perStep_ = sizeThree_ && perStep;
    degreeCounts_ = CountDegrees(net);
    maxDegree_ = 0;
    // The last non-empty bucket wins; for the histogram {2, 0, 3, 0}, maxDegree_ is 2.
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
    // Called after the toggle, so a tie present now means the step added it.
    const bool added = net.Adjacency.Tie(i, j);
    const std::int32_t step = added ? 1 : -1;
    // The degree before the step is the current one minus the step; an added tie with degree 4 now
    // moves a node from bucket 3 to 4.
    MoveDegree(net.Degree(i) - step, net.Degree(i));
    MoveDegree(net.Degree(j) - step, net.Degree(j));
    AddSizeThreeChanges(threePathChange, triangleChange);
}

void TrackedCounts::AddSizeThreeChanges(const std::int64_t* threePathChange, const std::int64_t* triangleChange) {
    // Without per-step tracking the pointers may be null and are never read.
    if (!perStep_) return;
    VELLAMY_CHECK(threePathChange && triangleChange, "the step did not compute the size-3 changes it keeps");
    threePaths_ += *threePathChange;
    triangleCount_ += *triangleChange;
}

void TrackedCounts::AfterMove(const TStaticSocioNet& net, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                              const std::int64_t* threePathChange, const std::int64_t* triangleChange) {
    // Each node's degree moved by its net change: a node shared by both dyads keeps its own.
    const std::int32_t nodes[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
        const std::int32_t v = nodes[k];
        bool seen = false;
        // A node named twice across the two dyads is handled only at its first position, so its
        // degree moves once.
        for (int e = 0; e < k; ++e) seen |= nodes[e] == v;
        if (seen) continue;
        // A node in both the old and the new dyad, for example a == c, gets a delta of 0 and keeps
        // its bucket.
        const std::int32_t delta = (v == c || v == d ? 1 : 0) - (v == a || v == b ? 1 : 0);
        if (delta != 0) MoveDegree(net.Degree(v) - delta, net.Degree(v));
    }
    AddSizeThreeChanges(threePathChange, triangleChange);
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
    // With fewer than 3 nodes, the size-3 counts stay 0.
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

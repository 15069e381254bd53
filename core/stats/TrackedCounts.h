#pragma once
// The statistics a simulation saves, kept current through the chain instead of counted again
// at every sample: ties, stars from a degree histogram, and the 3-path and triangle counts
// from the change of every accepted toggle. A recount of a sparse network at 100 000 nodes
// costs far more than the steps between two samples.
//
// The two size-3 counts are bound by the walks of three ties centred on a tie, the sum over
// the ties of (d_i - 1)(d_j - 1): each 3-path is one such walk and each triangle closes three.
// So when the model's step computes the change of only one of them (a triangle term and no
// 3-path term, the common model), that one is kept through the chain and the other comes at
// each sample from the walks, one pass over the ties without a merge of neighbour lists,
// instead of every proposal paying for a change it does not need.
//
// Path and poly sizes of 4 and more have no cheap change, so a run that saves them counts
// every sample in full (Tracks() is false for it).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/FullCount.h"
#include "stats/StructuralTerms.h"

namespace vellamy {

class TrackedCounts {
public:
    // Whether the statistics of these stop sizes can be kept current.
    static bool CanTrack(const StopSizes& stops) { return std::max(stops.Path, stops.Poly) <= 3; }

    // Which of the size-3 counts are kept through the chain, from the change of every accepted
    // toggle; one that is not comes at each sample from the walks and the other, and with
    // neither both come from their closed forms (ties and stars are always kept).
    struct SizeThreeKept {
        bool ThreePaths = false, Triangles = false;
    };

    // Counts the network in full once; from then on every change of its ties must be reported.
    void Start(const TStaticSocioNet& net, const StopSizes& stops, SizeThreeKept kept);

    // What to keep, given which changes the model's step computes anyway. Those cost nothing.
    // When it computes neither, both are kept if the samples are close: then every proposal
    // pays for them (about 125 ns at 100 000 nodes, the neighbours' degrees of four nodes),
    // against about 60 ns a tie for the closed forms once a sample (the merge of its two lists,
    // on caches the chain has left cold): measured on a double-toggle chain of 200 000 ties.
    static SizeThreeKept ChooseKept(bool stepComputesThreePaths, bool stepComputesTriangles,
                                    std::int64_t stepsPerSample, std::int64_t ties) {
        if (stepComputesThreePaths || stepComputesTriangles) return {stepComputesThreePaths, stepComputesTriangles};
        const bool both = stepsPerSample * 2 < ties;
        return {both, both};
    }

    // After the dyad (i, j) was toggled. `threePathChange` and `triangleChange` are the changes
    // of the toggle as the step computed them beforehand; those of the counts kept must be
    // given (the sampler's ComputeSizeThreeChanges when its model has no term of that size),
    // the others may be null.
    void AfterToggle(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, const std::int64_t* threePathChange,
                     const std::int64_t* triangleChange);

    // After the double toggle that moved the tie (a, b) to the dyad (c, d); the changes as for
    // AfterToggle, of the whole move.
    void AfterMove(const TStaticSocioNet& net, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                   const std::int64_t* threePathChange, const std::int64_t* triangleChange);

    // The counts now, as CountStatistics would give them for the stop sizes.
    NetworkCounts Counts(const TStaticSocioNet& net) const;

private:
    void AddSizeThreeChanges(const std::int64_t* threePathChange, const std::int64_t* triangleChange);
    void MoveDegree(std::int32_t from, std::int32_t to) {
        --degreeCounts_[static_cast<std::size_t>(from)];
        ++degreeCounts_[static_cast<std::size_t>(to)];
        if (to > maxDegree_) maxDegree_ = to;
        while (maxDegree_ > 0 && degreeCounts_[static_cast<std::size_t>(maxDegree_)] == 0) --maxDegree_;
    }

    StopSizes stops_;
    bool sizeThree_ = false;  // 3-paths and triangles saved (the full count gives both)
    SizeThreeKept kept_;      // ... and which of them are kept through the chain
    std::vector<std::int64_t> degreeCounts_;
    std::int32_t maxDegree_ = 0;  // the largest degree a node has
    std::int64_t threePaths_ = 0, triangleCount_ = 0;
};

}  // namespace vellamy

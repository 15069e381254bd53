#pragma once
// The statistics a simulation saves, kept current through the chain instead of counted again
// at every sample: ties, stars from a degree histogram, and the 3-path and triangle counts
// from the change of every accepted toggle. A recount of a sparse network at 100 000 nodes
// costs far more than the steps between two samples.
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

    // Counts the network in full once; from then on every change of its ties must be reported.
    // `perStep`: keep the 3-path and triangle counts through the chain too, from the change of
    // every accepted toggle; otherwise they are counted at each sample by their closed forms
    // (ties and stars are always kept).
    void Start(const TStaticSocioNet& net, const StopSizes& stops, bool perStep);

    // Whether keeping the size-3 counts through the chain is worth it. It is free when the
    // model's step computes their changes anyway; otherwise every proposal pays for them (about
    // 125 ns at 100 000 nodes, the neighbours' degrees of four nodes), against about 60 ns a tie
    // for the closed forms once a sample (the merge of its two lists, on caches the chain has
    // left cold): measured on a double-toggle chain of 200 000 ties.
    static bool SizeThreePerStep(bool stepComputesThem, std::int64_t stepsPerSample, std::int64_t ties) {
        return stepComputesThem || stepsPerSample * 2 < ties;
    }

    // After the dyad (i, j) was toggled. `threePathChange` and `triangleChange` are the changes
    // of the toggle as the step computed them beforehand; they must be given when the size-3
    // counts are kept per step (the sampler's ComputeSizeThreeChanges), and may be null otherwise.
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
    bool perStep_ = false;    // ... and kept through the chain
    std::vector<std::int64_t> degreeCounts_;
    std::int32_t maxDegree_ = 0;  // the largest degree a node has
    std::int64_t threePaths_ = 0, triangleCount_ = 0;
};

}  // namespace vellamy

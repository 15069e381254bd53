#pragma once
// The attribute terms by ergm's names, for a 0/1 attribute row r: nodematch (ties between equal
// values), nodefactor (over ties, the number of ends with value 1: ergm's nodefactor of level
// 1), nodemix 1-1 (ties between two 1s) and nodemix 0-1 (ties between a 0 and a 1). Each is a
// sum over ties of a function of the two ends' values, so a toggle changes it by that function
// alone. The ten terms of AttributeTerms.h give two of them: mixed-dyad = nodemix 0-1 =
// edges - nodematch, dyad-of-two-1s = nodemix 1-1.
#include <array>
#include <cstdint>

#include "net/TStaticSocioNet.h"

namespace vellamy {

enum class AttributeMix : std::uint8_t { Match, Factor, BothOnes, Mixed };

// The term's value on a tie between values a and b (0 or 1).
inline std::int64_t MixValue(AttributeMix mix, std::uint8_t a, std::uint8_t b) {
    switch (mix) {
        case AttributeMix::Match: return a == b ? 1 : 0;
        case AttributeMix::Factor: return a + b;
        case AttributeMix::BothOnes: return a & b;
        case AttributeMix::Mixed: return a != b ? 1 : 0;
    }
    return 0;
}

// The four statistics of row r, in the order of AttributeMix.
std::array<std::int64_t, 4> CountAttributeMix(const TStaticSocioNet& net, std::int32_t r);

// The change when {i, j} is toggled; negative when the tie is there.
inline std::int64_t AttributeMixChange(const TStaticSocioNet& net, AttributeMix mix, std::int32_t r, NodeId i,
                                       NodeId j) {
    const auto& x = net.Attributes[static_cast<std::size_t>(r)];
    const std::int64_t value = MixValue(mix, x[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(j)]);
    return net.Adjacency.Tie(i, j) ? -value : value;
}

// The change when the tie {a, b} moves to the empty dyad {c, d}.
inline std::int64_t AttributeMixMoveChange(const TStaticSocioNet& net, AttributeMix mix, std::int32_t r, NodeId a,
                                           NodeId b, NodeId c, NodeId d) {
    const auto& x = net.Attributes[static_cast<std::size_t>(r)];
    auto at = [&x](NodeId v) { return x[static_cast<std::size_t>(v)]; };
    return MixValue(mix, at(c), at(d)) - MixValue(mix, at(a), at(b));
}

}  // namespace vellamy

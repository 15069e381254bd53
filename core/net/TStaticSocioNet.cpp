#include "net/TStaticSocioNet.h"

namespace vellamy {

void TStaticSocioNet::SizeFor(std::int32_t nodeCount, std::int32_t attributeCount) {
    NodeCount = nodeCount;
    Adjacency.Reset(nodeCount);
    TModelTerms::SizeFor(nodeCount, attributeCount);
    const auto n1 = static_cast<std::size_t>(nodeCount) + 1;
    for (auto* counts : {&StarCounts, &PathCounts, &PolyCounts, &DegreeCounts, &StarChange, &PathChange, &PolyChange,
                         &PathChangeDouble, &PolyChangeDouble})
        counts->assign(n1, 0);
    NestedStarChange.assign(n1, 0.0);
    const auto a1 = static_cast<std::size_t>(attributeCount) + 1;
    AttrDyadChange.assign(a1, {});
    AttrDyadChangeDouble.assign(a1, {});
    AttrTwoStarChange.assign(a1, {});
    AttrTwoStarChangeDouble.assign(a1, {});
    AttrTriangleChange.assign(a1, {});
    AttrTriangleChangeDouble.assign(a1, {});
}

void TStaticSocioNet::CopyModel(const TModelTerms& model) { static_cast<TModelTerms&>(*this) = model; }

}  // namespace vellamy

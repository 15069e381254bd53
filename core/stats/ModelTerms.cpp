/*
 * Sizes a model's per-size term flags and attribute parameter rows, clearing every entry.
 */
#include "stats/ModelTerms.h"

namespace vellamy {

void ModelTerms::SizeFor(std::int32_t nodeCount, std::int32_t attributeCount) {
    const auto n1 = static_cast<std::size_t>(nodeCount) + 1;
    StarOn.assign(n1, 0);
    PolyOn.assign(n1, 0);
    PathOn.assign(n1, 0);
    NestedStarOn.assign(n1, 0);
    AttributeCount = attributeCount;
    // Row 0 is left unused: attribute rows run from 1 to A.
    const auto a1 = static_cast<std::size_t>(attributeCount) + 1;
    AttrDyadParams.assign(a1, {});
    AttrTwoStarParams.assign(a1, {});
    AttrTriangleParams.assign(a1, {});
}

}  // namespace vellamy

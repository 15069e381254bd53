/*
 * Resizes a network: sets both counts, empties the ties and makes A + 1 attribute rows of n + 1
 * zeros each, with index 0 unused.
 */
#include "net/TStaticSocioNet.h"

namespace vellamy {

void TStaticSocioNet::SizeFor(std::int32_t nodeCount, std::int32_t attributeCount) {
    NodeCount = nodeCount;
    Adjacency.Reset(nodeCount);
    AttributeCount = attributeCount;
    Attributes.assign(static_cast<std::size_t>(attributeCount) + 1,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(nodeCount) + 1, 0));
}

}  // namespace vellamy

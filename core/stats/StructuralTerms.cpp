/*
 * Refuses stop sizes above a network's node count, going through the families in table order, so
 * the first family found too large is the one reported.
 */
#include "stats/StructuralTerms.h"

#include "io/Errors.h"

namespace vellamy {

void CheckStopSize(const char* name, std::int32_t size, std::int32_t nodeCount, const std::string& fileName) {
    // A size equal to the node count passes.
    if (size > nodeCount)
        throw InputError(std::string("The ") + name + " stop size " + std::to_string(size) +
                             " is above the node count " + std::to_string(nodeCount),
                         fileName);
}

void CheckStopSizes(const StopSizes& stops, std::int32_t nodeCount, const std::string& fileName) {
    for (const StructuralTerm& term : kStructuralTerms)
        CheckStopSize(term.Name, stops.Of(term.Family), nodeCount, fileName);
}

}  // namespace vellamy

#pragma once
// The proposal a simulation's chain makes at every step.
#include <cstdint>

namespace vellamy {

// Single: a uniform dyad toggled. Double: a tie moved to an empty dyad (the tie count kept).
// TieNoTie: half the time a uniform tie proposed for removal, else a uniform dyad toggled.
enum class ToggleType : std::uint8_t { Single, Double, TieNoTie };

}  // namespace vellamy

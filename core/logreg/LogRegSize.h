#pragma once
// The size of a LogReg file before it is written, from its network: what the task says before
// it writes and checks against the free space.
//
// From the degrees: exact for the node numbers, the tie values, the star and nested-star
// columns and the attribute dyad classes; the 3-path, triangle and the attribute two-star and
// triangle columns between bounds from the degrees too (a 3-path change at most d_i d_j plus
// the two ends' neighbour degree sums, a triangle's at most the smaller degree), which on a
// sparse network rarely differ by a digit. The upper figure is said when it is within a tenth
// of the lower, so of the file; else, up to `countedDyads` dyads, the lines are counted as they
// would be written, without writing them (exact, at about half the time of the file). Sizes of
// 4 and more, whose recount has no such bounds, and networks of very many kinds of node take
// the coarse per-line bound above that.
#include <cstdint>

#include "logreg/LogRegFile.h"

namespace vellamy {

class TStaticSocioNet;

inline constexpr std::int64_t kCountedLogRegDyads = 2'000'000;

// At least the size in bytes of the LogReg file of `net` (its attribute rows included).
std::uint64_t LogRegFileSize(const TStaticSocioNet& net, const LogRegStops& stops,
                             std::int64_t countedDyads = kCountedLogRegDyads);

}  // namespace vellamy

#pragma once
// The single-toggle Metropolis step exactly as defined, on the literal network: every change
// statistic by scans, the sum in extended precision, exp(S) > u. With the same seed it must
// follow the fast step's trajectory.
#include "LiteralStatistics.h"

namespace vellamy {
struct TModelTerms;
}

namespace vellamy::reference {

struct LiteralStepResult {
    int i = 0, j = 0;
    bool toggled = false;
};

// Draws the dyad as PickRandomDyad does, from the process-wide generator.
LiteralStepResult LiteralSingleToggleStep(LiteralNet& net, const TModelTerms& model);

}  // namespace vellamy::reference

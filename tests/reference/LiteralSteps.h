#pragma once
// The two Metropolis steps exactly as defined, on the literal network: every change statistic
// by scans, the sum in extended precision, exp(S) > u. With the same seed they must follow the
// fast steps' trajectories.
#include "LiteralStatistics.h"

namespace vellamy {
class RandomGenerator;
struct ModelTerms;
}

namespace vellamy::reference {

struct LiteralStepResult {
    int i = 0, j = 0;
    bool toggled = false;
};

// Draws the dyad as PickRandomDyad does.
LiteralStepResult LiteralSingleToggleStep(LiteralNet& net, const ModelTerms& model, RandomGenerator& rng);

// Moves the tie (a, b) to the empty dyad (c, d): a dyad drawn as PickRandomDyad does; when it
// is a tie, it is (a, b) and (c, d) is drawn again until empty; when it is empty, it is (c, d)
// and (a, b) a uniform slot of net.TieSlots. (i, j) of the result is (a, b). No tie or no
// empty dyad: no move and no draw. The net's limits give the path and poly sizes changed.
LiteralStepResult LiteralDoubleToggleStep(LiteralNet& net, const ModelTerms& model, RandomGenerator& rng);

}  // namespace vellamy::reference

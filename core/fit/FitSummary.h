#pragma once
// What a batch fit tells at its end: how many networks entered it, and each network left out
// with its reason (separation on which columns, a constant tie, no convergence).
#include <cstdint>
#include <string>
#include <vector>

#include "fit/LogisticFit.h"

namespace vellamy {

struct BatchFitSummary {
    struct LeftOut {
        std::int64_t Network = 0;
        std::string Reason;
    };
    std::int64_t Networks = 0, Entered = 0;
    std::vector<LeftOut> Left;
};

// fits[i] is network firstNetwork + i; a network enters when its fit converged.
BatchFitSummary SummariseBatch(const std::vector<NetworkFit>& fits, std::int64_t firstNetwork);

// "200 networks: 197 entered the fit, 3 left out", then with each left out a line
// "network 12: separation: the estimates of triangle run off to infinity". Lines end in "\n".
std::string BatchFitSummaryText(const BatchFitSummary& summary);

}  // namespace vellamy

#pragma once
// The maximum-likelihood fit of a batch of networks (or one network file), as `vellamy fit`
// starts it: per network the pseudo-likelihood estimate as the start, then the Monte Carlo
// maximum likelihood of fit/McmleFit.h, into "SFit.txt".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fit/McmleFit.h"
#include "stats/TermList.h"
#include "tasks/RunLog.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct FitInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::int32_t Count = 200;      // networks "SNet" + k + ".txt", k = 1..Count
    std::string Net;               // one network file instead of the batch, when not empty
    std::string AttFile = "iduy2-attnull.txt";
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0;
    // The terms fitted, as `mple --terms` takes them; empty: every column of the stop sizes (and
    // the stop sizes are then those of the terms).
    std::string Terms;
    std::int32_t Jobs = 1;              // workers, sharing each iteration's chains
    std::int32_t MaxIterations = 60;
    std::int64_t SampleSize = 1024;     // networks per iteration
};

// Above this many dyads (about 10 000 nodes) the start is the edge-only estimate: the
// pseudo-likelihood visits every dyad, which would cost more than the fit itself.
inline constexpr std::int64_t kMaxPseudoLikelihoodDyads = 50'000'000;

struct FitOutcome {
    std::vector<std::string> Names;  // the parameters: "edge" and the statistic columns
    std::vector<McmleFit> Fits;      // by network
};

// Network k draws from UnitSeed(seed, k) (a single file is network 1). Every input file is
// checked to exist first; count 0 or less writes nothing. The result's Fit holds the names and,
// by the columns of "SFit.txt" (estimates, standard errors, Monte Carlo errors, iterations), the
// mean and standard deviation over the networks whose fit converged.
FitOutcome FitNetworks(const FitInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
// The same with the terms given (inputs.Terms unread; empty: every column of the stop sizes).
FitOutcome FitNetworks(const FitInputs& inputs, const std::optional<std::vector<TermId>>& terms, std::uint64_t seed,
                       Progress& progress, TaskResult& result);
void RunTask(const FitInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunFit(const FitInputs& inputs, std::uint64_t seed, Progress& progress) {
    TaskResult result;
    RunTask(inputs, seed, progress, result);
    return result;
}

struct MpleInputs;
// The window's Fit by maximum likelihood: its networks (SNet1.txt ...), attribute file, stop
// sizes, terms and workers.
FitInputs MaximumLikelihoodInputs(const MpleInputs& inputs);

}  // namespace vellamy

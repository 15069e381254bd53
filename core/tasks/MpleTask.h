#pragma once
// The pseudo-likelihood fit of a batch of networks, as `vellamy mple` and the window's "Fit"
// button start it: per network the logistic regression of the tie on the LogReg columns, into
// "SMple.txt".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fit/MpleFile.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct MpleInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::int32_t Count = 200;      // networks k = 1..Count
    std::string AttFile = "iduy2-attnull.txt";
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0, NestedStarStop = 0;
    // false: the columns from "SLogReg" + k + ".txt"; true: computed from "SNet" + k + ".txt"
    // by the LogReg writer's own row, writing no LogReg file.
    bool FromNetworks = false;
    std::int32_t Jobs = 1;  // workers, each with one network
};

// Fitting from networks with a path or poly size of 4 and more recounts per dyad: refused above
// this node count.
inline constexpr std::int32_t kMaxRecountFitNodes = 500;

// Fits networks 1..Count on the workers and writes "SMple.txt", its lines in network order as
// they are done and the summary after the last; the result's Fit holds the summary by column.
// Every input file is checked to exist first. Count 0 or less writes nothing. It draws nothing:
// the seed is not used and the result has none.
void RunTask(const MpleInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunMple(const MpleInputs& inputs, Progress& progress) {
    TaskResult result;
    RunTask(inputs, 0, progress, result);
    return result;
}
// The fit's table alone.
inline FitTable FitMple(const MpleInputs& inputs, Progress& progress) { return *RunMple(inputs, progress).Fit; }

// The window's "Fit": the fit of the networks themselves, its means set beside the parameters of
// a simulation parameter file.
struct FitTaskInputs {
    MpleInputs Fit;
    // Maximum likelihood (MCMC, "SFit.txt") of the same networks and terms instead of the
    // pseudo-likelihood; its sample size and iterations are the command line's defaults.
    bool MaximumLikelihood = false;
    std::string ParamFile = "SParams.evn";
    std::string ParamAttFile = "iduy2-attnull.txt";  // the attribute file the parameter file's attribute rows name
    bool DoubleToggle = false;                       // line 6 holds no edge parameter
};
// RunTask of inputs.Fit (or of its maximum-likelihood fit), its table's rows filled by
// CompareWithParameters.
void RunTask(const FitTaskInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);

// The mean estimates beside the parameters of a simulation parameter file. The parameters are
// shown when the file's terms (edge, its stars, paths, polys and attribute rows, named as the
// LogReg columns name them) are the fitted columns; `matched` tells whether they were. In
// double-toggle mode line 6 is no edge parameter. An unreadable file gives no parameters and its
// message in `note`.
std::vector<FitRow> CompareWithParameters(const FitTable& fit, const std::string& paramPath,
                                          const std::string& paramName, const std::string& attPath,
                                          const std::string& attName, bool doubleToggle, bool& matched,
                                          std::string& note);

}  // namespace vellamy

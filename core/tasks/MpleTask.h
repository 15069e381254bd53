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

// What the window shows of a fit beyond the task's result.
struct MpleOutcome {
    TaskResult Result;
    std::vector<std::string> Names;  // the estimates' columns: "edge" and the statistic columns
    MpleSummary Summary;             // by the columns of "SMple.txt"; empty when no fit converged
    std::int64_t Networks = 0;       // networks fitted, converged or not
};

// Fits networks 1..Count on the workers and writes "SMple.txt", its lines in network order as
// they are done and the summary after the last. Every input file is checked to exist first.
// Count 0 or less writes nothing. It draws nothing: the result has no seed.
MpleOutcome FitMple(const MpleInputs& inputs, Progress& progress);
TaskResult RunMple(const MpleInputs& inputs, Progress& progress);

// One row of the window's comparison of the mean estimates with a simulation's parameters.
struct MpleComparisonRow {
    std::string Term;
    std::optional<double> Parameter;  // when the terms match and the file gives one
    double Mean = 0, StandardDeviation = 0;
    std::int64_t Networks = 0;
};

// The mean estimates beside the parameters of a simulation parameter file. The parameters are
// shown when the file's terms (edge, its stars, paths, polys and attribute rows, named as the
// LogReg columns name them) are the fitted columns; `matched` tells whether they were. In
// double-toggle mode line 6 is no edge parameter. An unreadable file gives no parameters and its
// message in `note`.
std::vector<MpleComparisonRow> CompareWithParameters(const MpleOutcome& outcome, const std::string& paramPath,
                                                     const std::string& paramName, const std::string& attPath,
                                                     const std::string& attName, bool doubleToggle, bool& matched,
                                                     std::string& note);

}  // namespace vellamy

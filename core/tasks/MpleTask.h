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
#include "stats/TermList.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct MpleInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    // Networks k = 1..Count; none: the source's files present from k = 1 on.
    std::optional<std::int32_t> Count = std::nullopt;
    std::string AttFile = "iduy2-attnull.txt";
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0, NestedStarStop = 0;
    // false: the columns from "SLogReg" + k + ".txt"; true: computed from "SNet" + k + ".txt"
    // by the LogReg writer's own row, writing no LogReg file.
    bool FromNetworks = false;
    // The terms fitted, comma-separated (stats/TermList.h: "edge,star2,triangle,att1:mixed-dyad");
    // empty: every column the stop sizes and the attribute file give. The edge is the intercept,
    // fitted always. From networks a term's counts are computed whatever the stop sizes; from
    // LogReg files each term must be one of their columns.
    std::string Terms{};
    std::int32_t Jobs = 1;  // workers, each with one network
};

// Fitting from networks with a path or poly size of 4 and more recounts per dyad: refused above
// this node count.
inline constexpr std::int32_t kMaxRecountFitNodes = 500;

// Fits networks 1..Count on the workers and writes "SMple.txt", its lines in network order as
// they are done and the summary after the last; the result's Fit holds the summary by column
// and the networks that entered and were left out (with the reason of each).
// Every input file is checked to exist first. Count 0 or less writes nothing. It draws nothing:
// the seed is not used and the result has none.
void RunTask(const MpleInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
// The same with the terms given (inputs.Terms unread): empty for every column of the stop sizes.
void RunTask(const MpleInputs& inputs, const std::vector<TermId>& terms, std::uint64_t seed, Progress& progress,
             TaskResult& result);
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
    // Fit the parameter file's terms whose parameter is not 0 (Fit.Terms is then ignored); a file
    // that cannot be read leaves Fit.Terms, with its message in the table's note.
    bool TermsFromModel = false;
};
// The terms of a simulation parameter file whose parameter is not 0 (the edge when none is).
std::vector<TermId> ModelTermList(const std::string& paramPath, const std::string& paramName,
                                  const std::string& attPath, const std::string& attName, bool doubleToggle);
// RunTask of inputs.Fit (or of its maximum-likelihood fit), its table's rows filled by
// CompareWithParameters.
void RunTask(const FitTaskInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);

// The mean estimates beside the parameters of a simulation parameter file. The parameters are
// shown when every fitted column is a term of the file's model (its sizes and attribute rows;
// a parameter of 0 included) and every term whose parameter is not 0 is fitted; `matched` tells
// whether they were. In double-toggle mode line 6
// is no edge parameter. An unreadable file gives no parameters and its
// message in `note`.
std::vector<FitRow> CompareWithParameters(const FitTable& fit, const std::string& paramPath,
                                          const std::string& paramName, const std::string& attPath,
                                          const std::string& attName, bool doubleToggle, bool& matched,
                                          std::string& note);

}  // namespace vellamy

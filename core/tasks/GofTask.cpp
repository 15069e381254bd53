/*
 * Checks a fitted model by reading one line of a fit file, loading the observed network and the
 * attribute file it was fitted to, simulating networks from the estimates and writing the
 * comparison to the goodness-of-fit file. CheckGoodnessOfFit does the whole job and fills the
 * TaskResult, while RunTask only forwards to it. Every input check and the opening of the output
 * come before the simulation, so a bad input or an unwritable file fails before the long work.
 */
#include "tasks/GofTask.h"

#include <chrono>

#include "fit/FitFile.h"
#include "fit/SelectedColumns.h"
#include "gof/GofFile.h"
#include "io/Errors.h"
#include "io/ProgramVersion.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"

namespace vellamy {
GofResult CheckGoodnessOfFit(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    result.Seed = seed;
    CheckJobs(inputs.Jobs, "The number of workers");
    if (inputs.Networks < 2) throw InputError("The simulated networks must number at least 2");
    // Only the line for inputs.Network is read, and any warnings it raises go straight into the
    // result.
    const FitFileLine fit = ReadFitFileLine(ResolveIn(inputs.Folder, inputs.FitFile), inputs.FitFile, inputs.Network,
                                            result.Warnings);
    // The model is the fit's: its terms from the file's header; the network and the attribute
    // file those it was fitted to, unless named.
    const std::string name = !inputs.Net.empty() ? inputs.Net
                             : fit.Files          ? fit.Files->Network
                                                  : BatchFileName("SNet", inputs.Network);
    // The attribute file follows the same order as the network name: an explicit AttFile first,
    // then the file the fit recorded, then kDefaultAttFile.
    const std::string attName = !inputs.AttFile.empty() ? inputs.AttFile
                                : fit.Files             ? fit.Files->Attributes
                                                        : std::string(kDefaultAttFile);
    const std::string attPath = ResolveIn(inputs.Folder, attName);
    const std::int32_t attributeCount = ReadAttributeCount(attPath, attName);
    // The terms are checked against this file's attribute count, and against sampling, before any
    // network is loaded.
    CheckChosenTerms(fit.Terms, attributeCount, attName);
    CheckSampledTerms(fit.Terms, inputs.FitFile);
    const LogRegStops stops = StopsForTerms(fit.Terms);
    const McmleModel model(fit.Terms);
    const std::vector<double>& theta = fit.Estimates;
    TStaticSocioNet net;
    LogRegFiles files;
    files.NetPath = ResolveIn(inputs.Folder, name), files.NetName = name;
    files.AttPath = attPath, files.AttName = attName;
    LoadLogRegInputs(files, stops, net);
    // This is checked after loading because the node count comes from the file, and a network
    // needs two nodes to have a dyad.
    if (net.NodeCount < 2) throw InputError("A network of one node has no dyad to simulate", name);

    GofSettings settings;
    settings.Networks = inputs.Networks;
    settings.Jobs = inputs.Jobs;
    // Opened before the long simulation: a file that cannot be written fails at once.
    TextWriter out(ResolveIn(inputs.Folder, kGofFileName), kGofFileName);
    const GofResult gof = GoodnessOfFit(net, model, theta, seed, settings, progress);
    result.Wrote(FileKind::GoodnessOfFit, kGofFileName);
    // The same about text heads the file and feeds GofNotes for the result's table.
    const std::string about = name + ": " + std::to_string(inputs.Networks) +
                              " networks simulated from the estimates of network " + std::to_string(inputs.Network) +
                              " in " + inputs.FitFile + ", from the observed network";
    WriteGofFile(out, gof, about);
    out.Close();
    result.Gof = GofTable{ProgramVersion(), GofNotes(gof, about), gof.Rows};
    result.Seconds = SecondsSince(start);
    return gof;
}

void RunTask(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    // The GofResult is dropped here; a caller that needs it calls CheckGoodnessOfFit directly.
    CheckGoodnessOfFit(inputs, seed, progress, result);
}

}  // namespace vellamy

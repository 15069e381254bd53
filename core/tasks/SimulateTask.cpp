/*
 * Runs a simulation and prepares the question asked before it. AskBefore reads the parameters to
 * learn the sample count, probes the lock on the network family, and asks before saving over
 * networks that no simulation in the run log wrote. RunTask configures a TSSimNet from the inputs,
 * records which networks the chains save, runs it, and lists in the result only the files this run
 * wrote. On success it diagnoses this run's own statistics lines and writes the diagnostics file.
 * The burn-in warning is added whether the run succeeds or fails.
 */
#include "tasks/SimulateTask.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>

#include "io/OutputLock.h"
#include "io/WorkingFolder.h"
#include "progress/Progress.h"
#include "results/ChainDiagnostics.h"
#include "results/StatsSeries.h"
#include "results/TermsSeries.h"
#include "sim/TSSimNet.h"
#include "tasks/OneRunFiles.h"
#include "tasks/RunLog.h"

namespace vellamy {

std::optional<std::string> BurnInWarning(const TSSimNet& run) {
    const std::int64_t n = run.NodeCount;
    // Ten sweeps of what a step can change: every dyad for a single toggle, every tie (and at
    // least every node) for a step that moves a tie or, under tie/no-tie toggles, proposes
    // removing one half the time.
    const bool byTies = run.DoubleToggle || run.TieNoTie;
    // 30 nodes under single toggles give a sweep of 435 dyads and a floor of 4350 steps. Under
    // double or tie/no-tie toggles with 80 start ties, the floor is 10 x 80 = 800.
    const std::int64_t sweep = byTies ? std::max<std::int64_t>(run.StartTieCount, n) : n * (n - 1) / 2;
    const std::int64_t least = 10 * sweep;
    // Fewer than two nodes leave no dyad to toggle, so there is no warning.
    if (n < 2 || run.BurnInSteps >= least) return std::nullopt;
    const std::string what = byTies ? "10 x max(start ties, N) = " : "10 x N(N-1)/2 = ";
    // A negative burn-in is shown as 0 steps.
    return "The burn-in of " + std::to_string(std::max(run.BurnInSteps, 0)) + " steps is shorter than " + what +
           std::to_string(least) + " proposals: the chain may not have settled by its first sample";
}

std::optional<TaskQuestion> AskBefore(const SimulateInputs& inputs) {
    if (!inputs.SaveNets) return std::nullopt;
    TSSimNet run;
    run.ParamFileName = inputs.ParamFile;
    run.ParamFilePath = ResolveIn(inputs.Folder, inputs.ParamFile);
    run.AttFileName = inputs.AttFile;
    run.AttFilePath = ResolveIn(inputs.Folder, inputs.AttFile);
    try {
        // Parameters that cannot be read give no question. The sample count they hold bounds the
        // files checked below.
        run.ReadSimParams();
    } catch (const VellamyError&) {
        return std::nullopt;
    }
    // Files another run is writing now are its own (the run log lists them at its end): this run
    // will be refused them.
    try {
        // The probe only tests whether another task holds a network now, and it is released as it
        // leaves this block.
        OutputLock probe(inputs.Folder, "simulate");
        probe.Family(kNetworkFileStem, ".txt", 1, kMaxFamilyNumber).Acquire();
    } catch (const VellamyError&) {
        return std::nullopt;
    }
    const std::vector<std::string> others =
        FilesNoRunWrote(inputs.Folder, [](std::int64_t k) { return NetworkFileName(k); }, run.SampleCount, "simulate");
    if (others.empty()) return std::nullopt;
    TaskQuestion question;
    // With three such files the fact reads "A, B, C were not written by a simulation of ..." and
    // the question is "Replace them?".
    question.Facts.push_back(LogFiles(others) + (others.size() == 1 ? " was" : " were") +
                             " not written by a simulation of " + kRunLogName + ": the run saves its networks over " +
                             (others.size() == 1 ? "it" : "them"));
    question.Question = others.size() == 1 ? "Replace it?" : "Replace them?";
    return question;
}

void RunTask(const SimulateInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    result.Seed = seed;
    TSSimNet run;
    run.ParamFileName = inputs.ParamFile;
    run.ParamFilePath = ResolveIn(inputs.Folder, inputs.ParamFile);
    run.AttFileName = inputs.AttFile;
    run.AttFilePath = ResolveIn(inputs.Folder, inputs.AttFile);
    run.StatsFilePath = ResolveIn(inputs.Folder, run.StatsFileName);
    run.NetFileFolder = inputs.Folder.string();
    run.DoubleToggle = inputs.Toggle == ToggleType::Double;
    run.TieNoTie = inputs.Toggle == ToggleType::TieNoTie;
    run.TermsFilePath = ResolveIn(inputs.Folder, kTermsFileName);
    if (!inputs.StartNet.empty()) {
        run.StartNetName = inputs.StartNet;
        run.StartNetPath = ResolveIn(inputs.Folder, inputs.StartNet);
    }
    if (!inputs.ModelFile.empty()) {
        run.ModelFileName = inputs.ModelFile;
        run.ModelFilePath = ResolveIn(inputs.Folder, inputs.ModelFile);
    }
    run.SaveNets = inputs.SaveNets;
    run.StarStop = inputs.StarStop;
    run.PathStop = inputs.PathStop;
    run.PolyStop = inputs.PolyStop;
    run.Chains = inputs.Chains;
    run.Jobs = inputs.Jobs;
    // The chains save their networks in any order; the result lists them by sample.
    std::mutex savedLock;
    // A set keeps each number once and in ascending order, whatever order the chains save in.
    std::set<std::int32_t> saved;
    run.NetworkSaved = [&](std::int32_t k) {
        std::lock_guard lock(savedLock);
        saved.insert(k);
    };
    // This run's lines are those after the file's present end.
    const std::uint64_t appendedFrom = AppendOffset(run.StatsFilePath);
    // "STerms.txt" is a whole file: a run that did not complete leaves the earlier one.
    auto listWritten = [&](bool appended, bool completed) {
        // The run's own warnings are copied once, on whichever path calls this.
        result.Warnings.insert(result.Warnings.end(), run.Warnings.begin(), run.Warnings.end());
        if (appended) result.Wrote(FileKind::Statistics, run.StatsFileName);
        if (completed && run.TermsStarted()) result.Wrote(FileKind::Terms, kTermsFileName);
        std::lock_guard lock(savedLock);
        for (std::int32_t k : saved) result.Wrote(FileKind::Network, NetworkFileName(k));
    };
    auto warnBurnIn = [&] {
        if (auto warning = BurnInWarning(run)) result.Warnings.push_back(std::move(*warning));
    };
    try {
        run.RunSimulation(seed, progress);
    } catch (...) {
        warnBurnIn();
        // On failure the statistics file is listed only if it grew past the offset taken before
        // the run, and the terms file is never listed.
        listWritten(AppendOffset(run.StatsFilePath) > appendedFrom, false);
        result.Seconds = SecondsSince(start);
        throw;
    }
    warnBurnIn();
    // On success the statistics count as written whenever any sample was taken.
    listWritten(run.SampleCount > 0, true);
    if (run.SampleCount > 0) {
        SimulationFigures figures;
        figures.StatsFile = run.StatsFileName;
        // Only lines after appendedFrom are read, so lines of earlier runs in the same file are
        // not diagnosed.
        figures.Stats = ReadStatsFromOffset(run.StatsFilePath, run.StatsFileName, appendedFrom);
        // The terms' columns after the statistics: traced and diagnosed alike.
        AppendSeries(figures.Stats, ReadTermsFile(run.TermsFilePath, kTermsFileName));
        std::vector<std::size_t> blocks;
        // One block per chain, holding that chain's sample count, in chain order 1..Chains, so the
        // series can be split by chain.
        for (std::int32_t c = 1; c <= run.Chains; ++c)
            blocks.push_back(static_cast<std::size_t>(run.ChainSamples(c).second));
        const std::int64_t nodes = run.NodeCount;
        const RunDiagnostics diagnosed =
            DiagnoseRun(figures.Stats, blocks, {run.DoubleToggle, nodes * (nodes - 1) / 2});
        figures.Diagnostics = diagnosed.Chains;
        figures.Psrf = diagnosed.Psrf;
        result.Warnings.insert(result.Warnings.end(), diagnosed.Warnings.begin(), diagnosed.Warnings.end());
        // Diagnostics are written only after a successful run with samples. A failed run leaves
        // any earlier diagnostics file in place and does not list it.
        WriteDiagnosticsFile(ResolveIn(inputs.Folder, kDiagnosticsFileName),
                             FormatDiagnostics(figures.Diagnostics, run.StatsFileName, figures.Stats.FirstLine,
                                               figures.Stats.LastLine, diagnosed.Psrf, diagnosed.Warnings));
        result.Wrote(FileKind::Diagnostics, kDiagnosticsFileName);
        result.Simulation = std::move(figures);
    }
    // Set here, so RunLogged, which times the whole call only while Seconds is still 0, keeps this
    // time.
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

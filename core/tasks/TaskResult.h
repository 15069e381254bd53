#pragma once
// What a task hands back to its front end, which shows it from here alone: the files it wrote by
// kind, the figures it computed, and what the user should know. A front end never reads a task's
// files back nor finds one by its name.
//
// The result exists however the run ends: a task fills it as it goes, so that a stopped or failed
// run still tells its seed and the files it did write.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fit/FitSummary.h"
#include "fit/MpleFile.h"
#include "results/BatchSeries.h"
#include "results/ChainDiagnostics.h"
#include "gof/GofFile.h"
#include "results/StatsSeries.h"

namespace vellamy {

enum class FileKind {
    Statistics,      // the statistics lines of a simulation
    Network,         // a sampled network
    Diagnostics,     // the chain diagnostics of a simulation's lines
    Terms,           // every model term's statistic per sample of a simulation
    LogReg,          // the per-dyad change statistics of a network
    CNet,            // a network in continuous time
    Distances,       // the pairwise distances of a network's infection runs
    Sequences,       // a run's sequences
    Chain,           // a marked run's transmission chain and genealogy
    Summary,         // the batch summary of an infection run, whole or partial
    Fit,             // the pseudo-likelihood or maximum-likelihood fits
    GoodnessOfFit,   // simulated networks against an observed one
    Attributes,      // an attribute file
    NodeLabels,      // the labels of a network's renumbered nodes
    Export,          // a network in another tool's format
    Plot,            // a drawing
};

struct OutputFile {
    FileKind Kind = FileKind::Statistics;
    std::string Name;  // as the user names it, relative to the working folder
    friend bool operator==(const OutputFile&, const OutputFile&) = default;
};

// A simulation's samples as series, and the diagnostics of each chain's block of them.
struct SimulationFigures {
    std::string StatsFile;  // the file the lines were appended to
    StatsSeries Stats;  // the statistics lines' series, then the columns of "STerms.txt"
    std::vector<ChainDiagnostics> Diagnostics;
    std::vector<double> Psrf;  // per series, across the chains; empty with one chain
};

// The ties of a CNet run against time.
struct TieFigures {
    std::string File;  // the CNet file of the run
    TieCountSeries Ties;
};

// One row of the fit table: a term's mean estimate and, when a simulation's terms match the
// fitted ones, the parameter the networks were simulated from.
struct FitRow {
    std::string Term;
    std::optional<double> Parameter;
    double Mean = 0, StandardDeviation = 0;
    std::int64_t Networks = 0;
};

struct FitTable {
    std::vector<std::string> Names;  // the estimates' columns: "edge" and the statistic columns
    MpleSummary Summary;             // by those columns; empty when no fit converged
    std::int64_t Networks = 0;       // networks fitted, converged or not
    std::vector<FitRow> Rows;        // the table the window shows
    std::string Terms;               // the terms fitted as a --terms list; empty: the stop sizes' columns
    BatchFitSummary Batch;           // the networks that entered, and each left out with its reason
    bool Matched = false;            // the parameters stand in the rows
    std::string Note;                // why they do not, when they were asked for
};

// Something a task asks before it writes: the facts, then the question to go on. The window
// asks it in a yes/no box; the command line prints the facts and goes on.
struct TaskQuestion {
    std::vector<std::string> Facts;
    std::string Question;
};

struct TaskResult {
    std::optional<std::uint64_t> Seed;  // the seed its draws started from; empty for a task that draws nothing
    double Seconds = 0;                 // wall-clock time of the run
    std::vector<OutputFile> Files;      // the files it wrote or appended to, in order
    std::string Line;                   // the task's own line: the statistics line of a count
    std::string LabelledLine;           // the same with its values named, for reading
    // What the user should know of a run that still did its work; each front end shows every one
    // (the command line on standard error, the window in its done line and the results window).
    std::vector<std::string> Warnings;

    // The figures of the task that computes them.
    std::optional<SimulationFigures> Simulation;
    std::optional<DistanceSeries> Batch;  // an infection batch: every run's pairs and infected count
    std::optional<TieFigures> Ties;       // the first network of a CNet batch
    std::optional<FitTable> Fit;
    std::optional<GofTable> Gof;  // a goodness of fit: the rows of "SGof.txt"

    void Wrote(FileKind kind, std::string name) { Files.push_back({kind, std::move(name)}); }
    std::vector<std::string> FileNames() const;
    std::vector<std::string> FileNames(FileKind kind) const;
};

// Seconds from `start` to now.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vellamy

#pragma once
// Convergence checks of a simulation's samples, one line per statistic and chain, and the file
// "SDiag.txt" that holds them.
//
// The variance of a mean comes from Geyer's initial monotone sequence estimator (Geyer 1992,
// "Practical Markov chain Monte Carlo", Statist. Sci. 7): with the autocovariances g_k (divided
// by n) and the pair sums G_m = g_2m + g_2m+1, the sum runs over the initial stretch of
// positive G_m, each lowered to the smallest one before it; sigma^2 = -g_0 + 2 sum G_m, the
// variance of the mean sigma^2 / n and the effective sample size n g_0 / sigma^2. The burn-in
// check is Geweke's z of the first 10 % against the last 50 % of the samples, each window's
// variance of its mean from the same estimator.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "results/StatsSeries.h"
#include "io/ProgramVersion.h"

namespace vellamy {

class TextWriter;

inline constexpr const char* kDiagnosticsFileName = "SDiag.txt";

struct SeriesDiagnostics {
    std::size_t Samples = 0;
    double Mean = 0, StdDev = 0;  // standard deviation with divisor n - 1
    double Lag1 = 0;              // lag-1 autocorrelation
    double Ess = 0;               // effective sample size; NaN for a series that never moved
    double GewekeZ = 0;
    bool Constant = false;        // two samples or more, all equal
    // Constant where the chain should move (MarkDegenerate): not a chain that mixed perfectly
    // but one that never left where it was.
    bool Degenerate = false;
    // Worth a look: |z| above 2, fewer effective samples than a tenth of the samples, or
    // degenerate.
    bool Flagged() const;
};

// sigma^2 of the estimator above: n times the variance of the mean. A constant series gives 0.
double LongRunVariance(std::span<const double> x);
// n g_0 / sigma^2; a constant series (no variation to judge) counts as n effective samples.
double EffectiveSampleSize(std::span<const double> x);
// NaN with fewer than 2 samples in a window; 0 for equal constant windows.
double GewekeZ(std::span<const double> x, double firstFraction = 0.1, double lastFraction = 0.5);
SeriesDiagnostics Diagnose(std::span<const double> x);

struct ChainDiagnostics {
    std::int32_t Chain = 1;
    std::vector<std::string> Names;
    std::vector<SeriesDiagnostics> Statistics;
};

// The sizes of the chains' blocks of `samples` consecutive samples, as the simulation splits
// them: the first samples mod chains chains take one sample more.
std::vector<std::size_t> ChainBlocks(std::size_t samples, std::int32_t chains);

// One block per chain, chain 1 the first samples.
std::vector<ChainDiagnostics> DiagnoseChains(const StatsSeries& series, std::span<const std::size_t> blocks);

// Gelman and Rubin's potential scale reduction factor of one statistic over two chains or more,
// the point estimate as coda's gelman.diag gives it (with its degrees-of-freedom factor
// (d + 3) / (d + 1)) on the whole series; chains of unequal length are cut to the shortest.
// NaN with one chain, fewer than two samples, or no variation within the chains.
double PotentialScaleReduction(std::span<const std::span<const double>> chains);
// Per statistic of the series split into the blocks; empty with one block.
std::vector<double> PotentialScaleReductions(const StatsSeries& series, std::span<const std::size_t> blocks);

// What the chains' statistics mean for the run. `fixedTieCount`: the chain keeps its tie count
// (double toggles), so constant "ties" and "edge" columns are what it should be, unless at 0 ties,
// where no such chain starts. `dyads`: the
// tie count of the complete network, 0 when not known.
struct RunShape {
    bool FixedTieCount = false;
    std::int64_t Dyads = 0;
};
// Marks the constant statistics of a chain that should move as degenerate.
void MarkDegenerate(std::vector<ChainDiagnostics>& chains, const RunShape& shape);
// One warning per chain with degenerate statistics: "degenerate: the chain never left the
// empty network" (or the complete one, from its tie count), else which statistics never moved;
// "chain c" instead of "the chain" when there are several.
std::vector<std::string> DegenerateWarnings(std::span<const ChainDiagnostics> chains, const RunShape& shape);

// The table: a comment line naming the program, its version and the lines, the column names,
// then one line per chain and statistic (psrf: the statistic's value over the chains, "-" with
// one chain; note: "degenerate" or "-"), then each warning as a comment line.
std::string FormatDiagnostics(std::span<const ChainDiagnostics> chains, const std::string& statsFileName,
                              std::int64_t firstLine, std::int64_t lastLine, std::span<const double> psrf = {},
                              std::span<const std::string> warnings = {});
void WriteDiagnosticsFile(const std::string& path, const std::string& text);

// The whole report of a run's series: the chains' diagnostics marked, the scale reductions and
// the warnings.
struct RunDiagnostics {
    std::vector<ChainDiagnostics> Chains;
    std::vector<double> Psrf;
    std::vector<std::string> Warnings;
};
RunDiagnostics DiagnoseRun(const StatsSeries& series, std::span<const std::size_t> blocks, const RunShape& shape);

// The table of the statistics lines of `path` from line `firstLine` on, split into `chains`
// blocks as the simulation splits its samples: for any run, also an earlier one. With a terms
// file ("STerms.txt") that exists and holds as many samples as those lines (the run that wrote
// them), its columns are diagnosed too. A `lastLine` above 0 ends the lines there.
std::string DiagnoseStatsFile(const std::string& path, const std::string& displayName, std::int64_t firstLine,
                              std::int32_t chains = 1, const std::string& termsPath = {},
                              const std::string& termsName = {}, std::int64_t lastLine = 0);

}  // namespace vellamy

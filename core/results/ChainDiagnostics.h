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
    double Ess = 0;               // effective sample size
    double GewekeZ = 0;
    // Worth a look: |z| above 2, or fewer effective samples than a tenth of the samples.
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

// The table: a comment line naming the program, its version and the lines, the column names,
// then one line per chain and statistic.
std::string FormatDiagnostics(std::span<const ChainDiagnostics> chains, const std::string& statsFileName,
                              std::int64_t firstLine, std::int64_t lastLine);
void WriteDiagnosticsFile(const std::string& path, const std::string& text);

// The table of the statistics lines of `path` from line `firstLine` on, split into `chains`
// blocks as the simulation splits its samples: for any run, also an earlier one.
std::string DiagnoseStatsFile(const std::string& path, const std::string& displayName, std::int64_t firstLine,
                              std::int32_t chains = 1);

}  // namespace vellamy

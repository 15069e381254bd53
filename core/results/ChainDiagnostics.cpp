/*
 * Computes convergence diagnostics for a sampled series cut into consecutive chain blocks. Each
 * block gets a mean, standard deviation, lag-1 autocorrelation, effective sample size and burn-in
 * z score, and across the blocks each statistic gets a potential scale reduction factor.
 * Autocovariances come from direct sums for short series and from a transform for long ones. The
 * long-run variance sums them in lag pairs until the first pair that is not positive. DiagnoseRun
 * fixes the order of the steps: diagnose the blocks, mark the constant statistics as degenerate
 * from the run shape, then compute the scale reductions and the warnings. FormatDiagnostics
 * renders the table with CRLF endings, and DiagnoseStatsFile runs the whole process from a stats
 * file.
 */
#include "results/ChainDiagnostics.h"
#include "results/LastSimulation.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <limits>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextWriter.h"
#include "results/TermsSeries.h"

namespace vellamy {
namespace {

// NaN marks a value that the samples cannot give.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double MeanOf(std::span<const double> x) {
    // The sum is accumulated in long double to reduce rounding over long series. Every caller
    // passes a non-empty span.
    long double sum = 0;
    for (double v : x) sum += v;
    return static_cast<double>(sum / static_cast<long double>(x.size()));
}

// Autocovariance at `lag`, divided by n.
double Autocovariance(std::span<const double> x, double mean, std::size_t lag) {
    long double sum = 0;
    // Every lag is divided by the full n, not n - lag, matching the transform path below.
    for (std::size_t i = 0; i + lag < x.size(); ++i) sum += (x[i] - mean) * (x[i + lag] - mean);
    return static_cast<double>(sum / static_cast<long double>(x.size()));
}

// In-place radix-2 transform of a power-of-two length; the inverse is not scaled.
void Fft(std::vector<std::complex<double>>& a, bool inverse) {
    const std::size_t n = a.size();
    // This is the bit-reversal permutation: `j` holds `i` with its bits reversed, carried from the
    // top bit down. The length must be a power of two.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    std::vector<std::complex<double>> twiddle;
    // Butterfly stages of length 2, 4, ... n, each combining halves already transformed.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        // The forward transform uses -2π / length and the inverse +2π. The caller divides by the
        // size.
        const double angle = (inverse ? 2 : -2) * std::numbers::pi / static_cast<double>(length);
        twiddle.resize(length / 2);
        // Each factor from its own angle: a running product would drift over long transforms.
        for (std::size_t k = 0; k < length / 2; ++k) twiddle[k] = std::polar(1.0, angle * static_cast<double>(k));
        for (std::size_t i = 0; i < n; i += length)
            for (std::size_t k = 0; k < length / 2; ++k) {
                // Written out: the library's complex product checks for infinities (__muldc3).
                const std::complex<double> u = a[i + k], b = a[i + k + length / 2], w = twiddle[k];
                const std::complex<double> v(b.real() * w.real() - b.imag() * w.imag(),
                                             b.real() * w.imag() + b.imag() * w.real());
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
    }
}

// The autocovariances a long series needs, lag by lag: direct sums cost n per lag, and a
// slowly mixing chain needs lags up to a good part of n, so beyond kDirectSamples they all
// come at once from a transform of the zero-padded series (n log n).
constexpr std::size_t kDirectSamples = 4096;

class Autocovariances {
public:
    Autocovariances(std::span<const double> x, double mean) : x_(x), mean_(mean) {
        // Short series precompute nothing; operator() then sums each lag directly.
        if (x.size() <= kDirectSamples) return;
        std::size_t size = 1;
        while (size < 2 * x.size()) size <<= 1;
        std::vector<std::complex<double>> a(size);
        for (std::size_t i = 0; i < x.size(); ++i) a[i] = x[i] - mean;
        Fft(a, false);
        // The squared magnitude of the transform, transformed back, is the autocorrelation of the
        // padded series.
        for (auto& value : a) value = std::norm(value);
        Fft(a, true);
        all_.resize(x.size());
        // Dividing by `size` undoes the unscaled inverse, and dividing by n matches
        // Autocovariance. On this path, lags must be below n.
        const double scale = static_cast<double>(size) * static_cast<double>(x.size());
        for (std::size_t k = 0; k < x.size(); ++k) all_[k] = a[k].real() / scale;
    }
    double operator()(std::size_t lag) const { return all_.empty() ? Autocovariance(x_, mean_, lag) : all_[lag]; }

private:
    // Only a view is kept, so the samples must outlive this object.
    std::span<const double> x_;
    double mean_;
    std::vector<double> all_;
};

}  // namespace

bool SeriesDiagnostics::Flagged() const {
    // A NaN z score or NaN Ess compares false, so missing values alone never flag a series.
    return std::abs(GewekeZ) > 2 || Ess < 0.1 * static_cast<double>(Samples) || Degenerate;
}

double LongRunVariance(std::span<const double> x) {
    const std::size_t n = x.size();
    // Fewer than two samples, or a constant series, give 0.
    if (n < 2) return 0;
    const double mean = MeanOf(x);
    const double g0 = Autocovariance(x, mean, 0);
    if (g0 <= 0) return 0;
    const Autocovariances g(x, mean);
    // Pair sums are taken while both lags exist; they stop at the first one not positive.
    double sum = 0, smallest = std::numeric_limits<double>::infinity();
    // The loop runs while lag 2m + 1 exists, and lag 0 reuses g0. With n = 4 and autocovariances
    // 1, 0.5, 0.25, 0.1, the pairs are 1.5 and 0.35. The sum is 1.85 and sigma^2 = -1 + 3.7 = 2.7.
    for (std::size_t m = 0; 2 * m + 1 < n; ++m) {
        const double pair = (m == 0 ? g0 : g(2 * m)) + g(2 * m + 1);
        if (pair <= 0) break;
        // Each pair is lowered to the smallest so far, which keeps the sequence non-increasing.
        smallest = std::min(smallest, pair);
        sum += smallest;
    }
    // The clamp keeps rounding from returning a negative variance.
    return std::max(-g0 + 2 * sum, 0.0);
}

double EffectiveSampleSize(std::span<const double> x) {
    const std::size_t n = x.size();
    if (n < 2) return static_cast<double>(n);
    const double g0 = Autocovariance(x, MeanOf(x), 0);
    if (g0 <= 0) return static_cast<double>(n);
    const double sigma2 = LongRunVariance(x);
    // Only a first pair sum that is not positive leaves nothing: no evidence beyond g_0.
    return sigma2 > 0 ? static_cast<double>(n) * g0 / sigma2 : static_cast<double>(n);
}

double GewekeZ(std::span<const double> x, double firstFraction, double lastFraction) {
    const auto n = static_cast<double>(x.size());
    // With the default fractions, n = 20 gives windows of 2 and 10. Fewer than 20 samples make the
    // first window too short, so the result is NaN. Fractions summing above 1 make the windows
    // overlap.
    const auto a = static_cast<std::size_t>(std::floor(firstFraction * n));
    const auto b = static_cast<std::size_t>(std::floor(lastFraction * n));
    if (a < 2 || b < 2) return kNaN;
    const auto first = x.first(a), last = x.last(b);
    const double difference = MeanOf(first) - MeanOf(last);
    const double variance = LongRunVariance(first) / static_cast<double>(a) + LongRunVariance(last) / static_cast<double>(b);
    // Both windows constant: equal means give 0, and different means give an infinity with the
    // sign of the difference.
    if (variance <= 0) return difference == 0 ? 0 : std::copysign(std::numeric_limits<double>::infinity(), difference);
    return difference / std::sqrt(variance);
}

SeriesDiagnostics Diagnose(std::span<const double> x) {
    SeriesDiagnostics d;
    d.Samples = x.size();
    if (x.empty()) {
        // With no samples, Ess stays 0 and Constant stays false.
        d.Mean = d.StdDev = d.Lag1 = d.GewekeZ = kNaN;
        return d;
    }
    d.Mean = MeanOf(x);
    const double g0 = Autocovariance(x, d.Mean, 0);
    const auto n = static_cast<double>(x.size());
    // Multiplying g0 by n / (n - 1) turns the divisor n into n - 1. A single sample has no spread,
    // so the result is NaN.
    d.StdDev = x.size() > 1 ? std::sqrt(g0 * n / (n - 1)) : kNaN;
    d.Lag1 = x.size() > 1 && g0 > 0 ? Autocovariance(x, d.Mean, 1) / g0 : kNaN;
    d.Constant = x.size() > 1 && g0 <= 0;
    // A series that never moved has no effective size to show, least of all a perfect n.
    d.Ess = d.Constant ? kNaN : EffectiveSampleSize(x);
    d.GewekeZ = GewekeZ(x);
    return d;
}

// For 10 samples and 3 chains the blocks are {4, 3, 3}. More chains than samples give blocks of
// size 0.
std::vector<std::size_t> ChainBlocks(std::size_t samples, std::int32_t chains) {
    if (chains < 1) throw VellamyError("The number of chains must be at least 1; it is " + std::to_string(chains));
    const auto c = static_cast<std::size_t>(chains);
    std::vector<std::size_t> blocks(c, samples / c);
    for (std::size_t i = 0; i < samples % c; ++i) ++blocks[i];
    return blocks;
}

std::vector<ChainDiagnostics> DiagnoseChains(const StatsSeries& series, std::span<const std::size_t> blocks) {
    std::vector<ChainDiagnostics> chains;
    std::size_t first = 0;
    for (std::size_t c = 0; c < blocks.size(); ++c) {
        ChainDiagnostics chain;
        chain.Chain = static_cast<std::int32_t>(c + 1);
        chain.Names = series.Names;
        for (const auto& values : series.Values) {
            // Clamping to the column length turns a block past a short column into an empty or
            // shortened span instead of an out-of-range subspan. `first` still advances by the
            // full block.
            const std::size_t begin = std::min(first, values.size());
            const std::size_t count = std::min(blocks[c], values.size() - begin);
            chain.Statistics.push_back(Diagnose(std::span<const double>(values).subspan(begin, count)));
        }
        first += blocks[c];
        chains.push_back(std::move(chain));
    }
    return chains;
}

double PotentialScaleReduction(std::span<const std::span<const double>> chains) {
    const std::size_t m = chains.size();
    if (m < 2) return kNaN;
    std::size_t length = chains[0].size();
    // All chains are cut to the shortest, so each contributes the same n.
    for (const auto& chain : chains) length = std::min(length, chain.size());
    if (length < 2) return kNaN;
    const auto n = static_cast<double>(length), chainCount = static_cast<double>(m);
    std::vector<double> means(m), variances(m);
    for (std::size_t c = 0; c < m; ++c) {
        const auto x = chains[c].first(length);
        means[c] = MeanOf(x);
        variances[c] = Autocovariance(x, means[c], 0) * n / (n - 1);
    }
    // Sample (co)variances over the chains, divisor m - 1.
    auto covariance = [&](const std::vector<double>& a, const std::vector<double>& b) {
        const double ma = MeanOf(a), mb = MeanOf(b);
        long double sum = 0;
        for (std::size_t c = 0; c < m; ++c) sum += (a[c] - ma) * (b[c] - mb);
        return static_cast<double>(sum / static_cast<long double>(m - 1));
    };
    std::vector<double> squaredMeans(m);
    for (std::size_t c = 0; c < m; ++c) squaredMeans[c] = means[c] * means[c];
    const double w = MeanOf(variances);
    // The negated comparison also catches a NaN mean of the variances.
    if (!(w > 0)) return kNaN;
    // B is n times the sample variance of the chain means.
    const double b = n * covariance(means, means);
    const double mu = MeanOf(means);
    // Estimated variances of W and B and their covariance feed the degrees of freedom of the
    // pooled variance.
    const double varW = covariance(variances, variances) / chainCount;
    const double varB = 2 * b * b / (chainCount - 1);
    const double covWB =
        n / chainCount * (covariance(variances, squaredMeans) - 2 * mu * covariance(variances, means));
    const double grow = 1 + 1 / chainCount;
    const double v = (n - 1) / n * w + grow * b / n;
    const double varV = ((n - 1) * (n - 1) * varW + grow * grow * varB + 2 * (n - 1) * grow * covWB) / (n * n);
    // The degrees of freedom come from the pooled variance V and its estimated variance.
    const double df = 2 * v * v / varV;
    const double dfFactor = (df + 3) / (df + 1);
    return std::sqrt(dfFactor * ((n - 1) / n + grow * b / (n * w)));
}

std::vector<double> PotentialScaleReductions(const StatsSeries& series, std::span<const std::size_t> blocks) {
    std::vector<double> psrf;
    // One chain gives no comparison, so the result is empty. Otherwise there is one value per
    // statistic, in column order.
    if (blocks.size() < 2) return psrf;
    for (const auto& values : series.Values) {
        std::vector<std::span<const double>> chains;
        std::size_t first = 0;
        for (std::size_t block : blocks) {
            const std::size_t begin = std::min(first, values.size());
            chains.push_back(std::span<const double>(values).subspan(begin, std::min(block, values.size() - begin)));
            first += block;
        }
        psrf.push_back(PotentialScaleReduction(chains));
    }
    return psrf;
}

namespace {
bool IsTieCount(const std::string& name) { return name == "ties" || name == "edge"; }
}  // namespace

void MarkDegenerate(std::vector<ChainDiagnostics>& chains, const RunShape& shape) {
    for (ChainDiagnostics& chain : chains)
        for (std::size_t s = 0; s < chain.Statistics.size(); ++s) {
            SeriesDiagnostics& d = chain.Statistics[s];
            // No chain that keeps its tie count sits at none: double toggles refuse it.
            d.Degenerate = d.Constant && !(shape.FixedTieCount && IsTieCount(chain.Names[s]) && d.Mean != 0);
        }
}

std::vector<std::string> DegenerateWarnings(std::span<const ChainDiagnostics> chains, const RunShape& shape) {
    std::vector<std::string> warnings;
    for (const ChainDiagnostics& chain : chains) {
        const std::string who = chains.size() > 1 ? "chain " + std::to_string(chain.Chain) : "the chain";
        std::string still, place;
        for (std::size_t s = 0; s < chain.Statistics.size(); ++s) {
            const SeriesDiagnostics& d = chain.Statistics[s];
            if (!d.Degenerate) continue;
            // A later tie column can change `place` from "empty" to "complete". Naming "complete"
            // needs a known Dyads above 0.
            if (IsTieCount(chain.Names[s]) && d.Mean == 0) place = "empty";
            if (IsTieCount(chain.Names[s]) && shape.Dyads > 0 && d.Mean == static_cast<double>(shape.Dyads))
                place = "complete";
            still += (still.empty() ? "" : ", ") + chain.Names[s];
        }
        // A named place replaces the list of statistics in the warning.
        if (!place.empty())
            warnings.push_back("degenerate: " + who + " never left the " + place + " network");
        else if (!still.empty())
            warnings.push_back("degenerate: in " + who + " " + still + " never moved");
    }
    return warnings;
}

RunDiagnostics DiagnoseRun(const StatsSeries& series, std::span<const std::size_t> blocks, const RunShape& shape) {
    RunDiagnostics run;
    run.Chains = DiagnoseChains(series, blocks);
    MarkDegenerate(run.Chains, shape);
    run.Psrf = PotentialScaleReductions(series, blocks);
    run.Warnings = DegenerateWarnings(run.Chains, shape);
    return run;
}

std::string FormatDiagnostics(std::span<const ChainDiagnostics> chains, const std::string& statsFileName,
                              std::int64_t firstLine, std::int64_t lastLine, std::span<const double> psrf,
                              std::span<const std::string> warnings) {
    std::string text = std::string("# vellamy ") + ProgramVersion() + " chain diagnostics of " + statsFileName;
    // A firstLine of 0 or less is written as "(no lines)". DiagnosedLines depends on this header
    // form.
    text += firstLine > 0 ? " lines " + std::to_string(firstLine) + "-" + std::to_string(lastLine) : " (no lines)";
    text += "\r\nchain statistic samples mean sd lag1 ess geweke_z psrf note\r\n";
    for (const ChainDiagnostics& chain : chains)
        for (std::size_t s = 0; s < chain.Statistics.size(); ++s) {
            const SeriesDiagnostics& d = chain.Statistics[s];
            text += std::to_string(chain.Chain) + " " + chain.Names[s] + " " + std::to_string(d.Samples) + " " +
                    FormatFixed(d.Mean, 12, 4) + " " + FormatFixed(d.StdDev, 12, 4) + " " + FormatFixed(d.Lag1, 7, 4) +
                    " " + FormatFixed(d.Ess, 10, 1) + " " + FormatFixed(d.GewekeZ, 7, 2) + " " +
                    (s < psrf.size() ? FormatFixed(psrf[s], 7, 4) : std::string("      -")) + " " +
                    (d.Degenerate ? "degenerate" : "-") + "\r\n";
        }
    for (const std::string& warning : warnings) text += "# " + warning + "\r\n";
    return text;
}

void WriteDiagnosticsFile(const std::string& path, const std::string& text) {
    TextWriter file(path, kDiagnosticsFileName);
    std::size_t begin = 0;
    while (begin < text.size()) {
        // The text is split on CRLF, and TextWriter writes each line's ending. Text that ends in
        // CRLF gets no extra empty line. A last piece without CRLF is still written as a line.
        std::size_t end = text.find("\r\n", begin);
        if (end == std::string::npos) end = text.size();
        file.Text(std::string_view(text).substr(begin, end - begin));
        file.EndLine();
        begin = end + 2;
    }
    file.Close();
}

std::string DiagnoseStatsFile(const std::string& path, const std::string& displayName, std::int64_t firstLine,
                              std::int32_t chains, const std::string& termsPath, const std::string& termsName,
                              std::int64_t lastLine) {
    // A lastLine above 0 reads that fixed range; otherwise reading runs from firstLine to the end
    // of the file.
    StatsSeries series = lastLine > 0 ? ReadStatsLines(path, displayName, firstLine, lastLine)
                                      : ReadStatsFromLine(path, displayName, firstLine);
    if (series.SampleCount() == 0)
        throw InputError("The file holds no statistics line from line " + std::to_string(firstLine) + " on", displayName);
    std::error_code error;
    // Using the error_code overload keeps `exists` from throwing; an error counts as no terms
    // file.
    if (!termsPath.empty() && std::filesystem::exists(termsPath, error)) {
        const StatsSeries terms = ReadTermsFile(termsPath, termsName);
        // Terms columns are appended only when their sample count matches, so every column splits
        // into the same blocks.
        if (terms.SampleCount() == series.SampleCount()) AppendSeries(series, terms);
    }
    const auto blocks = ChainBlocks(series.SampleCount(), chains);
    // Whether the run kept its tie count is not known here: a constant tie count counts as kept
    // unless it is 0.
    const RunDiagnostics run = DiagnoseRun(series, blocks, {.FixedTieCount = true});
    // The header uses the lines actually read, not the requested ones.
    return FormatDiagnostics(run.Chains, displayName, series.FirstLine, series.LastLine, run.Psrf, run.Warnings);
}

}  // namespace vellamy

// Goodness of fit: the distributions against plain counts (every pair's distance by
// Floyd-Warshall), the per-value summary, a network drawn from the model inside its bands, and
// the task from a fit file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "fit/FitFile.h"
#include "gof/GofDistributions.h"
#include "gof/GoodnessOfFit.h"
#include "io/Errors.h"
#include "io/LineReader.h"
#include "io/TextWriter.h"
#include "gof/GofFile.h"
#include "net/NetworkFile.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "support/ModelBuilder.h"
#include "support/TempFolder.h"
#include "tasks/FitTask.h"
#include "tasks/GofTask.h"

namespace vellamy {
namespace {

Adjacency RandomNetwork(NodeId n, double density, std::uint64_t seed) {
    RandomGenerator rng(seed);
    Adjacency ties(n);
    for (NodeId i = 1; i < n; ++i)
        for (NodeId j = i + 1; j <= n; ++j)
            if (rng.UniformReal() < density) ties.AddTie(i, j);
    return ties;
}

// Every pair's distance, kUnreached for none.
constexpr int kUnreached = 1 << 20;
std::vector<std::vector<int>> Floyd(const Adjacency& ties) {
    const NodeId n = ties.NodeCount();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(n + 1, kUnreached));
    for (NodeId i = 1; i <= n; ++i)
        for (NodeId j = 1; j <= n; ++j) d[i][j] = i == j ? 0 : ties.Tie(i, j) ? 1 : kUnreached;
    for (NodeId k = 1; k <= n; ++k)
        for (NodeId i = 1; i <= n; ++i)
            for (NodeId j = 1; j <= n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    return d;
}

std::int64_t At(const std::vector<std::int64_t>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }

TEST(GofDistributions, EqualPlainCounts) {
    for (const auto& [n, density, seed] : {std::tuple{12, 0.25, 1u}, {15, 0.1, 2u}, {9, 0.7, 3u}, {6, 0.0, 4u}}) {
        SCOPED_TRACE(seed);
        const Adjacency ties = RandomNetwork(n, density, seed);
        std::vector<std::int64_t> degree(n, 0), esp(n, 0);
        for (NodeId i = 1; i <= n; ++i) {
            int d = 0;
            for (NodeId j = 1; j <= n; ++j) d += ties.Tie(i, j) ? 1 : 0;
            ++degree[d];
        }
        for (NodeId i = 1; i <= n; ++i)
            for (NodeId j = i + 1; j <= n; ++j) {
                if (!ties.Tie(i, j)) continue;
                int shared = 0;
                for (NodeId k = 1; k <= n; ++k) shared += ties.Tie(i, k) && ties.Tie(j, k) ? 1 : 0;
                ++esp[shared];
            }
        const auto got = DegreeDistribution(ties), gotEsp = SharedPartnerDistribution(ties);
        for (int d = 0; d < n; ++d) EXPECT_EQ(At(got, d), degree[d]) << "degree " << d;
        for (int k = 0; k < n; ++k) EXPECT_EQ(At(gotEsp, k), esp[k]) << "esp " << k;
        EXPECT_LE(got.size(), static_cast<std::size_t>(n));

        const auto d = Floyd(ties);
        const std::vector<std::vector<NodeId>> sourceLists{{}, {2, 5, 6}};
        for (const std::vector<NodeId>& sources : sourceLists) {
            std::vector<std::int64_t> counts(n + 1, 0);
            std::int64_t unreachable = 0;
            for (NodeId i = 1; i <= n; ++i)
                for (NodeId j = 1; j <= n; ++j) {
                    const bool counted = sources.empty() ? i < j
                                                         : i != j && std::find(sources.begin(), sources.end(), i) != sources.end();
                    if (!counted) continue;
                    if (d[i][j] == kUnreached) ++unreachable;
                    else ++counts[d[i][j]];
                }
            const GeodesicDistribution geodesic = GeodesicDistances(ties, sources);
            for (int k = 1; k <= n; ++k) EXPECT_EQ(At(geodesic.Counts, k), counts[k]) << "distance " << k;
            EXPECT_EQ(geodesic.Unreachable, unreachable);
        }
    }
}

TEST(GofSummary, MeanQuantilesAndTwoSidedPValue) {
    struct Case {
        std::int64_t Observed;
        double PValue;
    };
    for (const Case& c : {Case{3, 1.0}, Case{5, 0.4}, Case{6, 0.0}, Case{0, 0.0}, Case{1, 0.4}}) {
        const GofRow row = SummariseValue("degree", "2", c.Observed, {5, 1, 4, 2, 3});
        EXPECT_DOUBLE_EQ(row.Mean, 3);
        EXPECT_DOUBLE_EQ(row.Low, 1.1);  // R's quantile(1:5, 0.025)
        EXPECT_DOUBLE_EQ(row.High, 4.9);
        EXPECT_DOUBLE_EQ(row.PValue, c.PValue) << c.Observed;
    }
}

TStaticSocioNet Drawn(std::int32_t n, const std::vector<double>& theta, std::uint64_t seed) {
    TStaticSocioNet net;
    net.SizeFor(n, 0);
    MetropolisSampler sampler(testing::EdgeTriangle(n, theta[0], theta[1]));
    RandomGenerator rng(seed);
    sampler.TieNoTieSteps(net, rng, 400000);
    return net;
}


TEST(GoodnessOfFitTest, ANetworkFromTheModelLiesInItsDegreeBandsAndWorkersChangeNothing) {
    const std::vector<double> theta{-2.2, 0.2};
    const TStaticSocioNet observed = Drawn(60, theta, 11);
    const McmleModel model(ParseTermList("edge,triangle"));
    GofSettings settings;
    settings.Jobs = 1;
    Progress progress;
    const GofResult one = GoodnessOfFit(observed, model, theta, 5, settings, progress);
    settings.Jobs = 3;
    const GofResult three = GoodnessOfFit(observed, model, theta, 5, settings, progress);
    int degrees = 0, inside = 0;
    for (std::size_t r = 0; r < one.Rows.size(); ++r) {
        const GofRow& row = one.Rows[r];
        EXPECT_EQ(row.Mean, three.Rows[r].Mean);
        EXPECT_EQ(row.Low, three.Rows[r].Low);
        if (row.Statistic != "degree") continue;
        ++degrees;
        inside += row.Low <= static_cast<double>(row.Observed) && static_cast<double>(row.Observed) <= row.High ? 1 : 0;
    }
    EXPECT_GE(degrees, 5);
    EXPECT_GE(inside, 0.9 * degrees) << inside << " of " << degrees;
    EXPECT_EQ(one.Rows.back().Statistic, "model");
    EXPECT_EQ(one.Rows.back().Value, "triangle");
    EXPECT_EQ(one.Sources, 0);
    // Above the node bound the distances come from the drawn sources.
    settings.AllSourcesUpTo = 50, settings.SourceCount = 10, settings.Networks = 4;
    EXPECT_EQ(GoodnessOfFit(observed, model, theta, 5, settings, progress).Sources, 10);
}

// Each chain settles for 16 intervals before its first network. From the empty network on 4
// nodes at edge 0, where each of the 64 networks is as likely (3 ties on average), at one step an
// interval and one network a chain, every network is drawn 17 steps from the start; a burn-in of
// one interval would leave it at most 2 ties.
TEST(GoodnessOfFitTest, ChainsSettleForSixteenIntervalsBeforeTheirFirstNetwork) {
    TStaticSocioNet empty;
    empty.SizeFor(4, 0);
    const McmleModel edgeOnly(ParseTermList("edge"));
    GofSettings settings;
    settings.Networks = settings.Chains = 400;
    settings.Interval = 1;
    Progress progress;
    const GofResult result = GoodnessOfFit(empty, edgeOnly, {0.0}, 3, settings, progress);
    EXPECT_EQ(result.Steps, 400 * 17);
    const GofRow& edges = result.Rows.back();
    ASSERT_EQ(edges.Value, "edge");
    // Four standard errors of the mean of 400 (variance 6/4) at the stationary law.
    EXPECT_NEAR(edges.Mean, 3, 4 * std::sqrt(1.5 / 400));
}

// The files a network was fitted to, from the comment line after its row; none in a file that
// records none (the task then takes SNet<k>.txt and the default attribute file).
TEST(FitFileReaderTest, ReadsTheFilesANetworkWasFittedTo) {
    const std::string header = "vellamy-1 edge triangle se:edge se:triangle mcse:edge mcse:triangle iterations outcome\r\n";
    const std::string row1 = "1 -2 0.5 0.1 0.1 0.01 0.01 3 converged\r\n", row2 = "2 -1 0.2 0.1 0.1 0.01 0.01 4 converged\r\n";
    struct Case {
        std::string Text;
        std::int32_t Network;
        std::optional<FittedFiles> Files;
    };
    const Case cases[] = {
        {header + row1 + "# network 1 fitted to: nets/a, b.txt, attributes att 1.txt\r\n" + row2, 1,
         FittedFiles{"nets/a, b.txt", "att 1.txt"}},
        {header + row1 + "# network 1: a warning\r\n# network 1 fitted to: SNet1.txt, attributes a.txt\r\n", 1,
         FittedFiles{"SNet1.txt", "a.txt"}},
        {header + row1 + row2 + "# network 2 fitted to: SNet2.txt, attributes a.txt\r\n", 1, std::nullopt},
        {header + row1 + "# network 1: a warning\r\n" + row2, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        LineReader in = LineReader::FromText(c.Text, "SFit.txt");
        std::vector<std::string> warnings;
        const FitFileLine fit = ReadFitFileLine(in, c.Network, warnings);
        EXPECT_EQ(TermListText(fit.Terms), "edge,triangle");
        ASSERT_EQ(fit.Files.has_value(), c.Files.has_value()) << c.Text;
        if (c.Files) {
            EXPECT_EQ(fit.Files->Network, c.Files->Network);
            EXPECT_EQ(fit.Files->Attributes, c.Files->Attributes);
        }
    }
    LineReader noTerm = LineReader::FromText("vellamy-1 edge ties se:edge se:ties mcse:edge mcse:ties iterations outcome\r\n" + row1, "SFit.txt");
    std::vector<std::string> warnings;
    try {
        ReadFitFileLine(noTerm, 1, warnings);
        ADD_FAILURE() << "a header term that is no term";
    } catch (const InputError& error) {
        EXPECT_EQ(error.Line(), 1);
    }
}

TEST(GofTaskTest, ChecksTheFitFileAndWritesSGof) {
    testing::TempFolder folder;
    folder.Write("none.txt", "Attrs:0\r\n");
    {
        TextWriter out(folder.File("observed.txt"), "observed.txt");
        WriteNetworkFile(out, Drawn(30, {-1.5, 0.1}, 3).Adjacency);
        out.Close();
    }
    Progress progress;
    FitInputs fit;
    fit.Folder = folder.Path();
    fit.Net = "observed.txt", fit.AttFile = "none.txt", fit.Terms = "edge,triangle";
    RunFit(fit, 1, progress);
    // The terms, the network and its attribute file are those SFit.txt records.
    GofInputs gof;
    gof.Folder = folder.Path();
    gof.Networks = 20;
    TaskResult result;
    CheckGoodnessOfFit(gof, 2, progress, result);
    EXPECT_EQ(result.FileNames(FileKind::GoodnessOfFit), std::vector<std::string>{"SGof.txt"});
    const std::string text = folder.Read("SGof.txt");
    EXPECT_EQ(text.rfind("statistic value observed mean q2.5 q97.5 p-value\r\n# vellamy-", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n# observed.txt: 20 networks simulated"),
              std::string::npos);
    EXPECT_NE(text.find("\r\ndistance unreachable "), std::string::npos);
    EXPECT_NE(text.find("\r\nmodel edge "), std::string::npos);
    // The window shows the table the result carries: the file's, row for row.
    ASSERT_TRUE(result.Gof);
    const GofTable file = ParseGofText(text, "SGof.txt");
    EXPECT_EQ(result.Gof->Notes, file.Notes);
    ASSERT_EQ(result.Gof->Rows.size(), file.Rows.size());
    EXPECT_EQ(result.Gof->Rows.back().Value, file.Rows.back().Value);
    // A file named explicitly wins over the recorded one.
    for (const auto& [net, att, refused] : {std::tuple{"SNet9.txt", "", "SNet9.txt"}, std::tuple{"", "other.txt", "other.txt"}}) {
        GofInputs named = gof;
        named.Net = net, named.AttFile = att;
        try {
            CheckGoodnessOfFit(named, 2, progress, result);
            ADD_FAILURE() << refused;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.FileName(), refused);
        }
    }
    // A network without a line, a file that is no fit, and an estimate beyond the largest real
    // (which would simulate complete networks) are refused with the file and line.
    const std::string fitText = folder.Read("SFit.txt");
    const std::size_t fitAt = fitText.find("\r\n1 ") + 2;
    const int fitLine = 1 + static_cast<int>(std::count(fitText.begin(), fitText.begin() + static_cast<std::ptrdiff_t>(fitAt), '\n'));
    folder.Write("SInfinite.txt", fitText.substr(0, fitAt) + "1 1e400" + fitText.substr(fitText.find(' ', fitAt + 2)));
    for (const auto& [file, network, line] :
         {std::tuple{"SFit.txt", 2, 0}, std::tuple{"SMple.txt", 1, 1}, std::tuple{"SInfinite.txt", 1, fitLine}}) {
        if (std::string(file) == "SMple.txt") folder.Write(file, "vellamy-1 edge triangle\r\n1 -2 0.5\r\n");
        gof.FitFile = file, gof.Network = network;
        try {
            CheckGoodnessOfFit(gof, 2, progress, result);
            ADD_FAILURE() << file;
        } catch (const InputError& error) {
            EXPECT_EQ(error.FileName(), file);
            EXPECT_EQ(error.Line(), line);
        }
    }
}

}  // namespace
}  // namespace vellamy

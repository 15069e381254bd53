// The maximum-likelihood task: the reference network against statnet ergm's fits of it, the
// batch file on any number of workers, networks whose estimate cannot exist, and the recovery
// of a known parameter from networks drawn from it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "io/TextWriter.h"
#include "net/NetworkFile.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "support/ModelBuilder.h"
#include "support/TempFolder.h"
#include "tasks/FitTask.h"
#include "tasks/Tasks.h"

namespace vellamy {
namespace {

using testing::TempFolder;

const std::string kData = std::string(VELLAMY_EXAMPLES) + "/../tests/data/";

// The numbers of the JSON array `key` of `text`.
std::vector<double> JsonArray(const std::string& text, const std::string& key) {
    const auto at = text.find("\"" + key + "\"");
    EXPECT_NE(at, std::string::npos) << key;
    const auto open = text.find('[', at), close = text.find(']', at);
    std::stringstream list(text.substr(open + 1, close - open - 1));
    std::vector<double> values;
    for (std::string item; std::getline(list, item, ',');) values.push_back(std::stod(item));
    return values;
}

FitInputs EdgeStarTriangle(const TempFolder& folder) {
    FitInputs inputs;
    inputs.Folder = folder.Path();
    inputs.AttFile = "none.txt";
    folder.Write("none.txt", "Attrs:0\r\n");
    inputs.StarStop = 2, inputs.PolyStop = 3;
    inputs.Jobs = 2;
    return inputs;
}

// statnet ergm 4.6.0 fitted edges + kstar(2) + triangle to this network with five seeds: our
// estimates lie within 0.2 of its standard error of its mean estimates, and our standard errors
// (their Monte Carlo part included, as its) within 15 % of its.
TEST(FitTask, ReferenceNetworkAgreesWithErgm) {
    std::ifstream json(kData + "ergm-mle-1000.json");
    ASSERT_TRUE(json) << kData;
    std::stringstream text;
    text << json.rdbuf();
    const std::vector<double> coef = JsonArray(text.str(), "coef_mean"), se = JsonArray(text.str(), "se_mean");
    ASSERT_EQ(coef.size(), 3u);
    TempFolder folder;
    FitInputs inputs = EdgeStarTriangle(folder);
    inputs.Net = kData + "ergm-mle-1000.net.txt";
    Progress progress;
    for (std::uint64_t seed : {1u, 2u}) {
        TaskResult result;
        const FitOutcome outcome = FitNetworks(inputs, seed, progress, result);
        ASSERT_EQ(outcome.Fits.size(), 1u);
        const McmleFit& fit = outcome.Fits[0];
        ASSERT_TRUE(fit.NotFitted.empty()) << fit.NotFitted;
        EXPECT_TRUE(fit.Converged);
        EXPECT_EQ(outcome.Names, (std::vector<std::string>{"edge", "star2", "triangle"}));
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(fit.Estimates[k], coef[k], 0.2 * se[k]) << outcome.Names[k] << " seed " << seed;
            EXPECT_NEAR(fit.StandardErrors[k], se[k], 0.15 * se[k]) << outcome.Names[k] << " seed " << seed;
            EXPECT_LT(fit.MonteCarloErrors[k], fit.StandardErrors[k]);
        }
    }
}

void WriteNet(const TempFolder& folder, const std::string& name, const Adjacency& ties) {
    TextWriter out(folder.File(name), name);
    WriteNetworkFile(out, ties);
    out.Close();
}

// A network drawn by tie/no-tie steps from `terms`, from the empty network.
Adjacency Draw(const ModelTerms& terms, std::int32_t n, std::uint64_t seed, std::int64_t steps) {
    TStaticSocioNet net;
    net.SizeFor(n, 0);
    MetropolisSampler sampler(terms);
    RandomGenerator rng(seed);
    sampler.TieNoTieSteps(net, rng, steps);
    return net.Adjacency;
}

TEST(FitTask, BatchIsTheSameOnAnyNumberOfWorkersAndNamesWhatItCannotFit) {
    TempFolder folder;
    FitInputs inputs = EdgeStarTriangle(folder);
    inputs.Count = 3;
    inputs.SampleSize = 256;
    WriteNet(folder, "SNet1.txt", Draw(testing::EdgeTriangle(25, -2.0, 0.3), 25, 8, 100000));
    Adjacency path(6);  // no triangle: no estimate
    for (NodeId v = 1; v < 6; ++v) path.AddTie(v, v + 1);
    WriteNet(folder, "SNet2.txt", path);
    WriteNet(folder, "SNet3.txt", Draw(testing::EdgeTriangle(25, -2.0, 0.3), 25, 2, 100000));
    Progress progress;
    inputs.Jobs = 1;
    TaskResult result;
    const FitOutcome one = FitNetworks(inputs, 42, progress, result);
    const std::string file = folder.Read("SFit.txt");
    // Fewer workers than networks, and more (the spare ones run chains).
    for (std::int32_t jobs : {2, 8}) {
        inputs.Jobs = jobs;
        RunFit(inputs, 42, progress);
        EXPECT_EQ(folder.Read("SFit.txt"), file) << jobs << " workers";
    }
    EXPECT_EQ(result.Seed, 42u);
    EXPECT_EQ(result.FileNames(FileKind::Fit), std::vector<std::string>{"SFit.txt"});
    ASSERT_TRUE(result.Fit);
    EXPECT_EQ(result.Fit->Summary.Networks.front(), 2);  // the two converged networks
    EXPECT_TRUE(BatchFitSummaryText(result.Fit->Batch)
                    .starts_with("3 networks: 2 entered the fit, 1 left out\nnetwork 2: The maximum-likelihood "
                                 "estimate does not exist"))
        << BatchFitSummaryText(result.Fit->Batch);
    EXPECT_NE(file.find("\r\nmean "), std::string::npos);
    EXPECT_EQ(file.substr(file.find(' '), file.find('\r') - file.find(' ')),
              " edge star2 triangle se:edge se:star2 se:triangle mcse:edge mcse:star2 mcse:triangle iterations outcome");
    const std::string nan = "                    Nan";
    std::string line2 = "\r\n2";
    for (int k = 0; k < 9; ++k) line2 += " " + nan;
    // After each row, the files it was fitted to; then why it has no estimate.
    EXPECT_NE(file.find(line2 + " 0 not fitted\r\n# network 2 fitted to: SNet2.txt, attributes none.txt\r\n"
                                "# network 2: The maximum-likelihood estimate does not exist: the network has no "
                                "triangle, "),
              std::string::npos)
        << file;
    EXPECT_NE(file.find(" converged\r\n# network 3 fitted to: SNet3.txt, attributes none.txt\r\nmean "),
              std::string::npos)
        << file;
    ASSERT_EQ(result.Warnings.size(), 1u);
    EXPECT_EQ(result.Warnings[0].rfind("SNet2.txt: ", 0), 0u);
    EXPECT_TRUE(one.Fits[0].Converged && one.Fits[2].Converged);
}

// Twenty networks of 30 nodes drawn from edge -1.5, triangle 0.1 (far from the parameters
// where nearly every draw is empty or complete): the mean estimate lies within three standard
// errors of its mean of the parameters.
TEST(FitTask, RecoversTheParameterNetworksWereDrawnFrom) {
    TempFolder folder;
    FitInputs inputs;
    inputs.Folder = folder.Path();
    inputs.AttFile = "none.txt";
    folder.Write("none.txt", "Attrs:0\r\n");
    inputs.PolyStop = 3;
    inputs.Jobs = 4;
    constexpr int kNetworks = 20;
    inputs.Count = kNetworks;
    for (int k = 1; k <= kNetworks; ++k)
        WriteNet(folder, "SNet" + std::to_string(k) + ".txt",
                 Draw(testing::EdgeTriangle(30, -1.5, 0.1), 30, 400 + static_cast<std::uint64_t>(k), 200000));
    Progress progress;
    TaskResult result;
    const FitOutcome outcome = FitNetworks(inputs, 7, progress, result);
    const std::vector<double> truth{-1.5, 0.1};
    for (std::size_t c = 0; c < 2; ++c) {
        double sum = 0, squares = 0;
        int fitted = 0;
        for (const McmleFit& fit : outcome.Fits) {
            if (!fit.Converged) continue;
            sum += fit.Estimates[c], squares += fit.Estimates[c] * fit.Estimates[c], ++fitted;
        }
        ASSERT_GE(fitted, kNetworks - 1) << BatchFitSummaryText(result.Fit->Batch);
        const double mean = sum / fitted, sd = std::sqrt((squares - fitted * mean * mean) / (fitted - 1));
        EXPECT_NEAR(mean, truth[c], 3 * sd / std::sqrt(fitted)) << outcome.Names[c];
    }
}

// The window's Fit by maximum likelihood: "SFit.txt", its means in the table beside the
// parameters of the simulation's file, and "fit" in the run log.
TEST(FitTask, TheWindowsFitByMaximumLikelihood) {
    TempFolder folder;
    folder.Write("none.txt", "Attrs:0\r\n");
    folder.Write("SParams.evn", "");
    WriteNet(folder, "SNet1.txt", Draw(testing::EdgeTriangle(30, -1.5, 0.1), 30, 302, 200000));
    FitTaskInputs inputs;
    inputs.Fit.Folder = folder.Path();
    // The terms asked, not every column of the stop sizes.
    inputs.Fit.Count = 1, inputs.Fit.AttFile = "none.txt", inputs.Fit.StarStop = 2, inputs.Fit.PolyStop = 3;
    inputs.Fit.Terms = "edge,triangle";
    inputs.MaximumLikelihood = true;
    Progress progress;
    TaskResult result;
    RunLoggedTask(inputs, 9, progress, result);
    EXPECT_EQ(result.FileNames(FileKind::Fit), std::vector<std::string>{"SFit.txt"});
    ASSERT_TRUE(result.Fit);
    ASSERT_EQ(result.Fit->Rows.size(), 2u);
    EXPECT_EQ(result.Fit->Rows[1].Term, "triangle");
    EXPECT_EQ(result.Fit->Rows[1].Networks, 1) << folder.Read("SFit.txt");
    EXPECT_NE(folder.Read("vellamy-runs.log").find("\tfit\tseed 9\t"), std::string::npos) << folder.Read("vellamy-runs.log");
}

}  // namespace
}  // namespace vellamy

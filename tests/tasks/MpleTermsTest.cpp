// The fit of chosen terms: exactly the logistic regression on those columns, from LogReg files
// and from networks whatever the stop sizes; the example model's own terms leave out only the
// networks whose fit does not exist; counts default to the files present.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "io/Errors.h"
#include "net/NetworkFile.h"
#include "sim/TSSimNet.h"
#include "progress/Progress.h"
#include "stats/FullCount.h"
#include "support/KnownFit.h"
#include "support/TempFolder.h"
#include "tasks/MpleTask.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

namespace fs = std::filesystem;

TEST(MpleTerms, FitExactlyTheNamedColumnsOfTheLogRegFiles) {
    testing::TempFolder folder;
    folder.Write("SLogReg1.txt", testing::KnownFitLogRegFileWithAnExtraColumn());
    folder.Write("att.txt", "ATTS: 0\r\n");
    MpleInputs inputs;
    inputs.Folder = folder.Path();
    inputs.AttFile = "att.txt";
    inputs.StarStop = 4;
    inputs.Terms = "edge,star2,star4";
    Progress progress;
    const TaskResult result = RunMple(inputs, progress);
    const FitTable& fit = *result.Fit;
    EXPECT_EQ(fit.Names, (std::vector<std::string>{"edge", "star2", "star4"}));
    ASSERT_EQ(fit.Summary.Mean.size(), 2 * 3 + 2u);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(fit.Summary.Mean[c], testing::kKnownFitEstimates[c], 1e-9 * (1 + std::fabs(testing::kKnownFitEstimates[c])));
    const std::string header = folder.Read("SMple.txt").substr(0, folder.Read("SMple.txt").find("\r\n"));
    EXPECT_NE(header.find(" edge star2 star4 se:edge se:star2 se:star4 deviance iterations"), std::string::npos)
        << header;
    EXPECT_EQ(fit.Batch.Entered, 1);

    // A term that is no column of the files is refused before SMple.txt is touched.
    fs::remove(folder.File("SMple.txt"));
    inputs.Terms = "star2,triangle";
    try {
        RunMple(inputs, progress);
        ADD_FAILURE() << "triangle is no column";
    } catch (const InputError& error) {
        EXPECT_EQ(error.Message(), "The term triangle is no column of the file (its columns: star2, star3, star4)");
    }
    inputs.Terms = "att1:mixed-dyad";
    EXPECT_THROW(RunMple(inputs, progress), InputError) << "no attribute row";
    inputs.Terms = "star2,,star4";
    EXPECT_THROW(RunMple(inputs, progress), VellamyError);
    EXPECT_FALSE(folder.Exists("SMple.txt"));
}

// The example folder simulated with seeds 1, 2 and 3, fitted from its networks with the terms of
// its model whose parameter is not 0 (edge, star2, triangle and the two attribute dyad terms):
// the only networks left out are those without a triangle, where the triangle's estimate runs
// to minus infinity, each named with that reason; every other network enters.
TEST(MpleTerms, TheExampleModelsTermsLeaveOutOnlyNetworksWithoutAFit) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        testing::TempFolder folder;
        fs::copy(VELLAMY_EXAMPLES, folder.Path(), fs::copy_options::recursive);
        Progress progress;
        SimulateInputs simulate;
        simulate.Folder = folder.Path();
        simulate.Jobs = 2;
        RunSimulate(simulate, seed, progress);
        const std::vector<TermId> terms = ModelTermList(folder.File("SParams.evn"), "SParams.evn",
                                                        folder.File("iduy2-attnull.txt"), "iduy2-attnull.txt", false);
        EXPECT_EQ(TermListText(terms), "edge,star2,triangle,att1:mixed-dyad,att1:dyad-of-two-1s");
        MpleInputs fit;
        fit.Folder = folder.Path();
        fit.FromNetworks = true;
        fit.Jobs = 2;
        TaskResult result;
        RunTask(fit, terms, 0, progress, result);
        const FitTable table = *result.Fit;
        EXPECT_EQ(table.Batch.Networks, 200) << "the networks present";
        std::vector<std::int64_t> withoutTriangles;
        for (std::int64_t k = 1; k <= 200; ++k) {
            TStaticSocioNet net;
            net.SizeFor(60, 0);
            ReadNetworkFile(folder.File(NetworkFileName(k)), NetworkFileName(k), net.Adjacency);
            if (CountThreePathsAndTriangles(net).second == 0) withoutTriangles.push_back(k);
        }
        std::vector<std::int64_t> left;
        for (const auto& out : table.Batch.Left) {
            left.push_back(out.Network);
            EXPECT_EQ(out.Reason, "separation: the estimates of triangle run off to infinity") << out.Network;
        }
        EXPECT_EQ(left, withoutTriangles);
        EXPECT_LE(left.size(), 10u);
        EXPECT_EQ(table.Batch.Entered, 200 - static_cast<std::int64_t>(left.size()));
    }
}

TEST(MpleTerms, TheCountDefaultsToTheFilesPresentFromOne) {
    testing::TempFolder folder;
    const std::string net = "NONODE 4\r\n1 2\r\n2 3\r\n\r\n";
    for (const char* name : {"SNet1.txt", "SNet2.txt", "SNet3.txt", "SNet5.txt"}) folder.Write(name, net);
    folder.Write("att.txt", "ATTS: 0\r\n");
    MpleInputs inputs;
    inputs.Folder = folder.Path();
    inputs.AttFile = "att.txt";
    inputs.FromNetworks = true;
    Progress progress;
    EXPECT_EQ(RunMple(inputs, progress).Fit->Batch.Networks, 3);
    inputs.FromNetworks = false;  // no SLogReg1.txt
    try {
        RunMple(inputs, progress);
        ADD_FAILURE() << "nothing to fit";
    } catch (const InputError& error) {
        EXPECT_EQ(error.FileName(), "SLogReg1.txt");
    }
}

}  // namespace
}  // namespace vellamy

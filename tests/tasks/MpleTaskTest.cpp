// The pseudo-likelihood task on simulated networks: the two sources of the columns agree, and
// a dyad-independent model's parameters come back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "io/Errors.h"
#include "io/WorkingFolder.h"
#include "progress/Progress.h"
#include "support/TempFolder.h"
#include "tasks/LogRegTask.h"
#include "tasks/MpleTask.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;

MpleInputs MpleFitInputs(const testing::TempFolder& folder, std::int32_t count, bool fromNetworks) {
    MpleInputs inputs;
    inputs.Folder = folder.Path();
    inputs.Count = count;
    inputs.FromNetworks = fromNetworks;
    inputs.Jobs = 2;
    return inputs;
}

TEST(MpleTask, ExampleFolderFitsAlikeFromLogRegFilesAndFromNetworks) {
    testing::TempFolder folder;
    fs::copy(VELLAMY_EXAMPLES, folder.Path(), fs::copy_options::recursive);
    Progress progress;
    SimulateInputs simulate;
    simulate.Folder = folder.Path();
    simulate.StarStop = 2, simulate.PolyStop = 3;
    RunSimulate(simulate, 20261216, progress);
    LogRegInputs logReg;
    logReg.Folder = folder.Path();
    logReg.StarStop = 2, logReg.PolyStop = 3;
    logReg.Jobs = 2;
    RunLogReg(logReg, progress);

    MpleInputs fit = MpleFitInputs(folder, 200, false);
    fit.StarStop = 2, fit.PolyStop = 3;
    const FitTable fromFiles = FitMple(fit, progress);
    const std::string fileText = folder.Read("SMple.txt");
    fit.FromNetworks = true;
    fit.Jobs = 1;
    fs::remove(folder.File("SLogReg1.txt"));  // not needed, and not written
    const FitTable fromNetworks = FitMple(fit, progress);
    EXPECT_FALSE(folder.Exists("SLogReg1.txt"));
    EXPECT_EQ(folder.Read("SMple.txt"), fileText);
    EXPECT_EQ(fromNetworks.Summary.Mean, fromFiles.Summary.Mean);
    ASSERT_EQ(fromFiles.Names.size(), 13u);
    EXPECT_GT(fromFiles.Summary.Networks[0], 0) << "some network fits";

    // Its terms are those of "SParams.evn": the parameters stand beside the means.
    bool matched = false;
    std::string note;
    const auto rows = CompareWithParameters(fromFiles, folder.File("SParams.evn"), "SParams.evn",
                                            folder.File("iduy2-attnull.txt"), "iduy2-attnull.txt", false, matched,
                                            note);
    EXPECT_TRUE(matched) << note;
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].Term, "edge");
    EXPECT_EQ(rows[0].Parameter, -2.4);
    EXPECT_EQ(rows[2].Term, "triangle");
    EXPECT_EQ(rows[2].Parameter, 0.5);
    EXPECT_EQ(rows[3].Parameter, -0.8);
    EXPECT_EQ(rows[0].Mean, fromFiles.Summary.Mean[0]);
    // Other stop sizes are other terms: no parameters.
    fit.PolyStop = 0;
    const FitTable other = FitMple(fit, progress);
    CompareWithParameters(other, folder.File("SParams.evn"), "SParams.evn", folder.File("iduy2-attnull.txt"),
                          "iduy2-attnull.txt", false, matched, note);
    EXPECT_FALSE(matched);
    EXPECT_EQ(note, "The terms of SParams.evn differ from the fitted columns: no parameters shown");
}

TEST(MpleTask, RecountFromNetworksRefusedAboveFiveHundredNodes) {
    testing::TempFolder folder;
    folder.Write("iduy2-attnull.txt", CrLf({"ATTS: 0"}));
    folder.Write("SNet1.txt", CrLf({"NONODE 501", ""}));
    MpleInputs fit = MpleFitInputs(folder, 1, true);
    fit.PathStop = 4;
    Progress progress;
    try {
        FitMple(fit, progress);
        ADD_FAILURE() << "a recount at 501 nodes";
    } catch (const InputError& error) {
        EXPECT_EQ(error.Message(), "With a path or poly size of 4 and more every dyad needs a recount of the paths "
                                   "and polys through it; a network of 501 nodes is above 500 and would take hours: "
                                   "write its LogReg file and fit with --from logreg");
        EXPECT_EQ(error.FileName(), "SNet1.txt");
    }
    fit.PathStop = 3;  // no recount: fitted (a network without ties: separation)
    EXPECT_NO_THROW(FitMple(fit, progress));
    fit.FromNetworks = false;
    EXPECT_THROW(FitMple(fit, progress), FileError) << "no SLogReg1.txt";
}

// 200 networks of 30 nodes from edge -1.8 and triangle 0, a dyad-independent model (3000 steps
// between samples are about 7 proposals a dyad: the samples are all but independent).
//
// Fitting the edge alone, the pseudo-likelihood is the likelihood: the mean estimate lies within
// three standard errors (the standard deviation over the networks / sqrt(200)) of -1.8.
// Fitting edge and triangle, it is not: the estimates are the logistic regression of each tie
// on its common-neighbour count with the tie count held by the edge, and with the tie count held,
// a dyad whose nodes have many ties elsewhere is less likely a tie itself. The triangle's mean
// comes out about -0.10 at this size whatever the seed (-0.094 and -0.108 for seeds 1 and 2, a
// standard error of 0.025; about -0.02 at edge 0 and -1.0, 4 standard errors as well), so the
// triangle is held to that bias and the edge to three standard errors.
TEST(MpleTask, DyadIndependentModelRecoversItsParameters) {
    testing::TempFolder folder;
    folder.Write("SParams.evn", CrLf({"NODES 30", "BURN  20000", "STEPS 3000", "SAMPL 200", "ATTRS 0",
                                      "EDGE:      -1.8", "STARS:     ", "PATHS:     ", "POLYS:     0"}));
    folder.Write("SStats.evn", "");
    folder.Write("iduy2-attnull.txt", CrLf({"ATTS: 0"}));
    Progress progress;
    SimulateInputs simulate;
    simulate.Folder = folder.Path();
    simulate.PolyStop = 3;
    RunSimulate(simulate, 7, progress);
    auto standardError = [](const FitTable& outcome, std::size_t c) {
        return outcome.Summary.StandardDeviation[c] / std::sqrt(static_cast<double>(outcome.Summary.Networks[c]));
    };

    MpleInputs fit = MpleFitInputs(folder, 200, true);
    const FitTable edge = FitMple(fit, progress);
    ASSERT_EQ(edge.Names, std::vector<std::string>{"edge"});
    EXPECT_EQ(edge.Summary.Networks[0], 200);
    EXPECT_LE(std::fabs(edge.Summary.Mean[0] + 1.8), 3 * standardError(edge, 0)) << edge.Summary.Mean[0];

    fit.PolyStop = 3;
    const FitTable both = FitMple(fit, progress);
    ASSERT_EQ(both.Names, (std::vector<std::string>{"edge", "triangle"}));
    EXPECT_GE(both.Summary.Networks[1], 195) << "networks fitted";
    EXPECT_LE(std::fabs(both.Summary.Mean[0] + 1.8), 3 * standardError(both, 0)) << both.Summary.Mean[0];
    EXPECT_LT(both.Summary.Mean[1], 0) << "the bias's sign";
    EXPECT_LE(std::fabs(both.Summary.Mean[1] + 0.10), 3 * standardError(both, 1)) << both.Summary.Mean[1];
}

}  // namespace
}  // namespace vellamy

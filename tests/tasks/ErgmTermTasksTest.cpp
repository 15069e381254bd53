// The terms by ergm's names in the tasks: `count --terms` prints each term's value (ergm's, on
// faux.mesa.high); `mple --from networks` fits them, nodematch exactly as the mixed-dyad term it
// is the complement of, gwesp as ergm does; the LogReg files and the maximum-likelihood fit
// refuse them, saying what to use.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "io/Errors.h"
#include "progress/Progress.h"
#include "support/TempFolder.h"
#include "tasks/CountStatsTask.h"
#include "tasks/FitTask.h"
#include "tasks/MpleTask.h"

namespace vellamy {
namespace {

namespace fs = std::filesystem;

const std::string kTermTasksData = std::string(VELLAMY_EXAMPLES) + "/../tests/data/terms/";

TEST(ErgmTermTasks, CountPrintsEachTermsValue) {
    CountStatsInputs inputs;
    inputs.Folder = kTermTasksData;
    inputs.FileName = "mesa.txt";
    inputs.AttFile = "mesa-att.txt";
    inputs.Terms = "edge,gwesp:0.25,degree:0,isolates,esp:1,nodematch:att1,nodemix:att1:0-1,att1:mixed-dyad";
    Progress progress;
    const TaskResult result = RunCountStats(inputs, progress);
    // ergm 4.6.0: edges 203, gwesp(0.25, fixed = TRUE) 131.758185289788, degree(0) 57,
    // isolates 57, esp(1) 70, nodematch("att1") 132; mixed ties 203 - 132 = 71.
    EXPECT_EQ(result.Line,
              "edge 203\ngwesp:0.25  1.31758185289788E+0002\ndegree:0 57\nisolates 57\nesp:1 70\n"
              "nodematch:att1 132\nnodemix:att1:0-1 71\natt1:mixed-dyad 71");
    inputs.AttFile.clear();
    try {
        RunCountStats(inputs, progress);
        ADD_FAILURE() << "nodematch needs an attribute row";
    } catch (const InputError& error) {
        EXPECT_NE(error.Message().find("needs attribute row 1"), std::string::npos) << error.Message();
    }
}

// A folder holding faux.mesa.high as SNet1.txt.
struct MesaFolder {
    testing::TempFolder Folder;
    MpleInputs Inputs;
    MesaFolder() {
        fs::copy_file(kTermTasksData + "mesa.txt", Folder.File("SNet1.txt"));
        fs::copy_file(kTermTasksData + "mesa-att.txt", Folder.File("mesa-att.txt"));
        Inputs.Folder = Folder.Path();
        Inputs.AttFile = "mesa-att.txt";
        Inputs.FromNetworks = true;
    }
};

// nodematch = edge - mixed-dyad, so the fits are one model in two parametrisations: the
// nodematch estimate is minus the mixed-dyad one, and the edges differ by it.
TEST(ErgmTermTasks, MpleFromNetworksFitsNodematchAsTheComplementOfMixedDyad) {
    MesaFolder mesa;
    Progress progress;
    mesa.Inputs.Terms = "edge,nodematch:att1";
    const FitTable match = *RunMple(mesa.Inputs, progress).Fit;
    mesa.Inputs.Terms = "edge,att1:mixed-dyad";
    const FitTable mixed = *RunMple(mesa.Inputs, progress).Fit;
    EXPECT_EQ(match.Names, (std::vector<std::string>{"edge", "nodematch:att1"}));
    ASSERT_EQ(match.Batch.Entered, 1);
    ASSERT_EQ(mixed.Batch.Entered, 1);
    EXPECT_NEAR(match.Summary.Mean[1], -mixed.Summary.Mean[1], 1e-8);
    EXPECT_NEAR(match.Summary.Mean[0], mixed.Summary.Mean[0] + mixed.Summary.Mean[1], 1e-8);
    // And a degree and a shared-partner column enter beside them.
    mesa.Inputs.Terms = "edge,nodematch:att1,degree:1,esp:0";
    const FitTable more = *RunMple(mesa.Inputs, progress).Fit;
    EXPECT_EQ(more.Batch.Entered, 1);
    EXPECT_EQ(more.Names.size(), 4u);
}

// ergm 4.6.0's MPLE of edges + nodematch("att1") + gwesp(0.25, fixed = TRUE) on faux.mesa.high
// (tests/data/ergm-terms.json, "mple"). A gwesp column is real: a fit that rounded it, or merged
// rows by a rounded key, would be off in the third digit.
TEST(ErgmTermTasks, MpleFromNetworksFitsGwespAsErgmDoes) {
    MesaFolder mesa;
    Progress progress;
    mesa.Inputs.Terms = "edge,nodematch:att1,gwesp:0.25";
    const FitTable fit = *RunMple(mesa.Inputs, progress).Fit;
    ASSERT_EQ(fit.Batch.Entered, 1);
    const double coef[] = {-5.64992419047267, 0.488812528488353, 1.71372944624092};
    const double se[] = {0.144018844894101, 0.163408077065712, 0.0627102331183904};
    // SMple.txt's network line: the estimates, then their standard errors (ergm's glm stops a
    // step sooner: its errors are of the information one step back, 2e-5 of themselves off).
    std::istringstream line(mesa.Folder.Read("SMple.txt").substr(mesa.Folder.Read("SMple.txt").find("\n1 ") + 1));
    double network = 0, estimates[3], errors[3];
    line >> network >> estimates[0] >> estimates[1] >> estimates[2] >> errors[0] >> errors[1] >> errors[2];
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(fit.Summary.Mean[c], coef[c], 1e-6) << fit.Names[c];
        EXPECT_NEAR(estimates[c], coef[c], 1e-6) << fit.Names[c];
        EXPECT_NEAR(errors[c], se[c], 1e-4 * se[c]) << fit.Names[c];
    }
}

TEST(ErgmTermTasks, TheirRefusalsSayWhatToUse) {
    MesaFolder mesa;
    Progress progress;
    auto message = [&](auto run) {
        try {
            run();
        } catch (const InputError& error) {
            return error.Message();
        }
        return std::string("no refusal");
    };
    mesa.Inputs.FromNetworks = false;
    mesa.Folder.Write("SLogReg1.txt", "1 2 0\r\n");
    mesa.Inputs.Terms = "edge,nodematch:att1";
    EXPECT_EQ(message([&] { RunMple(mesa.Inputs, progress); }),
              "The term nodematch:att1 is no column of the LogReg files: fit it from the networks with --from networks");
    EXPECT_FALSE(mesa.Folder.Exists("SMple.txt"));
    FitInputs fit;
    fit.Folder = mesa.Folder.Path();
    fit.Net = "SNet1.txt";
    fit.AttFile = "mesa-att.txt";
    fit.Terms = "edge,nodematch:att1";
    TaskResult result;
    EXPECT_NE(message([&] { FitNetworks(fit, 1, progress, result); }).find("The sampler does not weigh nodematch:att1"),
              std::string::npos);
}

}  // namespace
}  // namespace vellamy

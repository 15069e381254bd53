// simulate --model: the model from "term coefficient" lines, the run settings from the parameter
// file. Every sample's traced value of a term by ergm's name equals the recount of its network,
// under each toggle type and from a start network; a bad line is refused naming the file and
// line.
#include <gtest/gtest.h>

#include <sstream>

#include "io/Errors.h"
#include "net/NetworkFile.h"
#include "progress/Progress.h"
#include "stats/TermList.h"
#include "support/TempFolder.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

// Node v's value sits at index v - 1. The values, in order, are the rows written to att.txt, so
// the recount below sees the attributes the simulation read.
constexpr std::uint8_t kModelFileAttribute[] = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0};

// 12 nodes, 300 burn-in steps, 40 between samples, 6 samples, one attribute row; line 6 is the
// double toggle's 3 start ties (the other toggles take the edge from the model file).
struct ModelFileRun {
    // Each ModelFileRun owns a fresh temporary folder, so the cases of a loop never see each
    // other's files.
    testing::TempFolder Folder;
    SimulateInputs Inputs;
    // File names are relative to Inputs.Folder. Toggle, chains and start network keep their
    // defaults here and are set by each case.
    explicit ModelFileRun(const std::string& model) {
        Folder.Write("SParams.evn", testing::CrLf({"Nodes:12", "Burn: 300", "Steps:40", "Samps:6", "Attrs:1",
                                                  "Edge:      3", "Stars:     ", "Paths:     ", "Polys:     ",
                                                  "AttDyad:   0 0", "AttStar:   0 0 0 0 0", "AttTri:    0 0 0"}));
        Folder.Write("att.txt", testing::CrLf({"Attrs:1", "1", "0", "1", "1", "0", "0", "1", "0", "1", "1", "0", "0"}));
        Folder.Write("SStats.evn", "");
        Folder.Write("model.txt", model);
        Inputs.Folder = Folder.Path();
        Inputs.AttFile = "att.txt";
        Inputs.ModelFile = "model.txt";
    }
};

// A '#' starts a comment, whether on a line of its own or after a coefficient. The header of
// STerms.txt lists the terms in this order.
const char* const kSchoolModel =
    "# edges + nodematch + gwesp, and a degree term\nedge -1.2\ngwesp:0.25 0.6  # transitivity\n"
    "gwdegree:0.5 -0.5\nnodematch:att1 0.4\nesp:1 0.2\n";

TEST(ModelFileSimulation, TracedValuesAreTheRecountsOfTheSampledNetworks) {
    // The terms after edge, in the model file's order. Edge is left out because its traced value
    // is checked against the network's tie count instead.
    const std::vector<TermId> named = ParseTermList("gwesp:0.25,gwdegree:0.5,nodematch:att1,esp:1");
    struct Case {
        const char* Label;
        ToggleType Toggle;
        std::int32_t Chains;
        bool StartNet;
    };
    // Each toggle type is tried once: single runs two chains, and only the double toggle starts
    // from a given network.
    for (const Case& c : {Case{"tie/no-tie", ToggleType::TieNoTie, 1, false}, Case{"single", ToggleType::Single, 2, false},
                          Case{"double from a start network", ToggleType::Double, 1, true}}) {
        ModelFileRun run(kSchoolModel);
        run.Inputs.Toggle = c.Toggle;
        run.Inputs.Chains = c.Chains;
        if (c.StartNet) {
            // A 12-node start network with five ties among nodes 1 to 7.
            run.Folder.Write("start.txt", testing::CrLf({"NONODE 12", "1 2", "1 3", "2 3", "4 5", "6 7"}));
            run.Inputs.StartNet = "start.txt";
        }
        Progress progress;
        TaskResult result;
        // With seed 7 the run writes STerms.txt and one SNet<k>.txt for each sample k into the
        // folder.
        RunTask(run.Inputs, 7, progress, result);
        std::istringstream lines(run.Folder.Read("STerms.txt"));
        std::string line;
        // getline strips only the '\n', so every line read keeps its trailing '\r'.
        std::getline(lines, line);
        EXPECT_EQ(line, "sample edge gwesp:0.25 gwdegree:0.5 nodematch:att1 esp:1\r") << c.Label;
        int samples = 0;
        // Sample lines are numbered from 1, and line k is checked against SNet<k>.txt.
        while (std::getline(lines, line)) {
            ++samples;
            TStaticSocioNet net;
            // 12 nodes and one attribute row, as in SParams.evn. Attribute rows are indexed from
            // 1, nodes from 1.
            net.SizeFor(12, 1);
            std::string name = "SNet";
            name += std::to_string(samples);
            name += ".txt";
            ReadNetworkFile(run.Folder.File(name), name, net.Adjacency);
            for (std::size_t v = 1; v <= 12; ++v) net.Attributes[1][v] = kModelFileAttribute[v - 1];
            const std::vector<TermValue> values = CountTerms(net, named);
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary.
            std::string expected = std::to_string(samples);
            expected += ' ';
            expected += std::to_string(net.Adjacency.TieCount());
            for (std::size_t t = 0; t < named.size(); ++t) {
                expected += ' ';
                expected += TermValueText(named[t], values[t]);
            }
            EXPECT_EQ(line, expected + '\r') << c.Label;
        }
        // Samps:6 gives six lines; counting them catches a missing or extra sample.
        EXPECT_EQ(samples, 6) << c.Label;
    }
}

// Each model text holds one bad line. The display text is searched for both the message and the
// "file, line" part, so any wording around them is allowed.
TEST(ModelFileSimulation, ABadLineIsRefusedNamingTheFileAndLine) {
    struct Case {
        const char* Model;
        const char* Where;
        const char* Message;
    };
    for (const Case& c : {
             Case{"edge -1\ngwesp:0 0.5\n", "model.txt, line 2", "'gwesp:0' is no term, or its argument is out of range"},
             Case{"degree:-1 0.5\n", "model.txt, line 1", "'degree:-1' is no term"},
             Case{"edge -1\n\n# att2\nnodematch:att2 1\n",
                  "model.txt, line 4", "The term nodematch:att2 needs attribute row 2; the run has 1"},
             Case{"gwesp:0.25\n", "model.txt, line 1", "A model line holds a term and its coefficient"},
             Case{"gwesp:0.25 x\n", "model.txt, line 1", "The coefficient of gwesp:0.25 is no finite number"},
             Case{"edge 1\nedge 2\n", "model.txt, line 2", "The term edge is given twice"},
         }) {
        ModelFileRun run(c.Model);
        Progress progress;
        TaskResult result;
        // If RunTask returns without throwing, this text stays and both find checks fail, printing
        // it.
        std::string message = "no refusal";
        try {
            RunTask(run.Inputs, 7, progress, result);
        } catch (const VellamyError& error) {
            message = error.DisplayText();
        }
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        EXPECT_NE(message.find(c.Where), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace vellamy

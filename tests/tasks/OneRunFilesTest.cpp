// Which numbered files a task takes without a count: those of the run that wrote file 1 (and of
// the other parts of its cluster batch), as the run log tells, and a warning naming the others.
#include "tasks/OneRunFiles.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "tasks/SimulateTask.h"
#include "tasks/RunLog.h"

namespace vellamy {
namespace {

// Stem 'SNet' and k = 3 give 'SNet3.txt', with no zero padding.
std::string NumberedName(const std::string& stem, std::int64_t k) { return stem + std::to_string(k) + ".txt"; }

// Names for first to last, inclusive; the vector is empty when first > last.
std::vector<std::string> Numbered(const std::string& stem, std::int64_t first, std::int64_t last) {
    std::vector<std::string> names;
    for (std::int64_t k = first; k <= last; ++k) names.push_back(NumberedName(stem, k));
    return names;
}

// One run as the log records it: task, seed, option text and the files it wrote.
struct LoggedCase {
    std::string Task;
    std::uint64_t Seed;
    std::string Options;
    std::vector<std::string> Files;
};

// One line per run, in the given order, each ended by "\r\n" and given a default time point. Later
// runs come later in the log.
std::string LogOf(const std::vector<LoggedCase>& runs) {
    std::string log;
    for (const LoggedCase& run : runs)
        log += RunLogLine({run.Task, true, run.Seed, run.Options}, run.Files, "done in 1 seconds", {}) + "\r\n";
    return log;
}

TEST(OneRunFiles, TakesTheFilesOfTheRunThatWroteTheFirstAndNamesTheOthers) {
    struct Case {
        const char* What;
        std::string Stem;
        std::int64_t Present;
        std::string Log;
        std::int32_t Count;
        // Compared as a prefix of the single warning, so a case may give only its start.
        std::string Warning;  // empty: none
    };
    const Case cases[] = {
        {"a shorter run after a longer one", "SNet", 5,
         LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 1, 5)}, {"simulate", 2, "save=nets", Numbered("SNet", 1, 3)}}),
         3,
         "SNet4.txt, SNet5.txt left out: the run that wrote SNet1.txt (simulate, seed 2, line 2 of vellamy-runs.log) did "
         "not write SNet4.txt; give the count to take them"},
        {"a family folded in the log", "SNet", 12, LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 1, 12)}}), 12, ""},
        {"the parts of a cluster batch, and another seed's", "CNet", 5,
         LogOf({{"cnet", 7, "stem=SNet units=1-2 jobs=1", Numbered("CNet", 1, 2)},
                {"cnet", 7, "stem=SNet units=3-4 jobs=4", Numbered("CNet", 3, 4)},
                {"cnet", 8, "stem=SNet units=5-5 jobs=1", Numbered("CNet", 5, 5)}}),
         4,
         "CNet5.txt left out: the run that wrote CNet1.txt (cnet, seed 7, line 1 of vellamy-runs.log) did not write "
         "CNet5.txt; give the count to take them"},
        {"other options are another batch", "CNet", 2,
         LogOf({{"cnet", 7, "stem=SNet units=1-1", Numbered("CNet", 1, 1)},
                {"cnet", 7, "stem=Other units=2-2", Numbered("CNet", 2, 2)}}),
         1, "CNet2.txt left out"},
        {"no run lists file 1", "SNet", 2, LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 2, 2)}}), 2,
         "No run in vellamy-runs.log lists SNet1.txt: all 2 present are taken (SNet1.txt, SNet2.txt), whichever runs "
         "wrote them"},
        {"no run log", "SNet", 1, "", 1, "No run in vellamy-runs.log lists SNet1.txt"},
        {"a torn last line is no run", "SNet", 3,
         LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 1, 3)}}) +
             LogOf({{"simulate", 2, "save=nets", Numbered("SNet", 1, 2)}}).substr(0, 40),
         3, ""},
        {"nothing present", "SNet", 0, LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 1, 3)}}), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        testing::TempFolder folder;
        // Only the presence of files 1 to Present is set up; each is written empty.
        for (std::int64_t k = 1; k <= c.Present; ++k) folder.Write(NumberedName(c.Stem, k), "");
        // An empty Log means no run log file at all, which the 'no run log' case needs.
        if (!c.Log.empty()) folder.Write(kRunLogName, c.Log);
        // A copy the lambda captures; FilesOfOneRun asks it for the name of each number.
        const std::string stem = c.Stem;
        const OneRunFiles taken = FilesOfOneRun(folder.Path(), [&](std::int64_t k) { return NumberedName(stem, k); });
        EXPECT_EQ(taken.Count, c.Count);
        if (c.Warning.empty()) {
            // The streamed Warnings[0] is only evaluated when the check fails, that is when a
            // warning exists.
            EXPECT_TRUE(taken.Warnings.empty()) << taken.Warnings[0];
        } else {
            ASSERT_EQ(taken.Warnings.size(), 1u);
            EXPECT_EQ(taken.Warnings[0].substr(0, c.Warning.size()), c.Warning);
        }
    }
}

TEST(OneRunFiles, ACountGivenIsTakenButMixedRunsAreNamed) {
    testing::TempFolder folder;
    for (std::int64_t k = 1; k <= 4; ++k) folder.Write(NumberedName("SNet", k), "");
    folder.Write(kRunLogName, LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 1, 4)},
                                     {"simulate", 2, "save=nets", Numbered("SNet", 1, 2)}}));
    const auto nameOf = [](std::int64_t k) { return NumberedName("SNet", k); };
    EXPECT_FALSE(MixedRuns(folder.Path(), nameOf, 2));
    const auto mixed = MixedRuns(folder.Path(), nameOf, 3);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(*mixed, "SNet3.txt are not of the run that wrote SNet1.txt (simulate, seed 2, line 2 of "
                      "vellamy-runs.log): the networks taken are of two runs or more");
}

// Before it saves its networks, a simulation asks about those of its range that no simulation
// of the run log wrote: an observed network copied there, or any, without a run log.
TEST(SimulateAsks, BeforeReplacingNetworksNoSimulationWrote) {
    // SParams.evn asks for 3 samples, so only SNet1.txt to SNet3.txt fall in the run's range. A
    // file past that, like SNet4.txt, is never asked about.
    struct Case {
        const char* What;
        std::string Log;
        std::vector<std::string> Present;
        bool SaveNets;
        std::string Fact;  // empty: nothing asked
    };
    // In the imported case only SNet3.txt is named, since the import line lists it and the
    // simulation line lists files 1 and 2. With SaveNets false nothing is saved, so nothing is
    // asked.
    const Case cases[] = {
        {"an observed network, no run log", "", {"SNet1.txt"}, true,
         "SNet1.txt was not written by a simulation of vellamy-runs.log: the run saves its networks over it"},
        {"the networks of a simulation", LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 1, 3)}}),
         Numbered("SNet", 1, 3), true, ""},
        {"one imported among them",
         LogOf({{"simulate", 1, "save=nets", Numbered("SNet", 1, 2)}, {"import", 0, "file=x.edges", {"SNet3.txt"}}}),
         Numbered("SNet", 1, 3), true,
         "SNet3.txt was not written by a simulation of vellamy-runs.log: the run saves its networks over it"},
        {"beyond the run's samples", "", {"SNet4.txt"}, true, ""},
        {"statistics only", "", {"SNet1.txt"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        testing::TempFolder folder;
        folder.Write("SParams.evn", "NODES 12\r\nBURN  700\r\nSTEPS 50\r\nSAMPL 3\r\nATTRS 0\r\nEDGE:      -1.0\r\n"
                                    "STARS:     \r\nPATHS:     \r\nPOLYS:     \r\n");
        // Each present file is a 12-node network with no ties.
        for (const std::string& name : c.Present) folder.Write(name, "NONODE 12\r\n\r\n");
        if (!c.Log.empty()) folder.Write(kRunLogName, c.Log);
        SimulateInputs inputs;
        inputs.Folder = folder.Path();
        inputs.SaveNets = c.SaveNets;
        // An empty optional means the run goes ahead without a question.
        const std::optional<TaskQuestion> question = AskBefore(inputs);
        if (c.Fact.empty()) {
            EXPECT_FALSE(question);
        } else {
            ASSERT_TRUE(question);
            EXPECT_EQ(question->Facts, std::vector<std::string>{c.Fact});
            EXPECT_EQ(question->Question, "Replace it?");
        }
    }
}

}  // namespace
}  // namespace vellamy

/*
 * Checks how runs are written to the run log. DescribeRun builds a RunLogEntry from a task's
 * inputs, LogFiles and LogOption shape its file list and option text, and RunLogLine joins the
 * fields into one line. RunLogged runs a lambda under the locks from LockOutputs and appends a
 * line whatever way the lambda ends. Each test then reads kRunLogName back from a temporary folder
 * and checks it line by line. SingleOutput, which maps one output name to a numbered family, and
 * AppendRunLog under concurrent writers are checked on their own.
 */
#include "tasks/RunLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <sstream>
#include <thread>

#include "io/Errors.h"
#include "io/OutputLock.h"
#include "support/TempFolder.h"
#include "tasks/Tasks.h"

namespace vellamy {
namespace {

// Splits on '\n' only, so each line keeps its '\r', which the checks below include.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A result as a finished task leaves it: its seconds and one statistics file written.
TaskResult Finished(double seconds, const std::string& file) {
    TaskResult result;
    result.Seconds = seconds;
    result.Wrote(FileKind::Statistics, file);
    return result;
}

TEST(RunLog, ListsFilesAndFoldsLongFamilies) {
    std::vector<std::string> files;
    // The 20-file family folds to 'first..last (n files)'. The three '-2.txt' files are listed one
    // by one, and the order of the list is kept.
    for (int k = 1; k <= 20; ++k) files.push_back("PWDist" + std::to_string(k) + ".txt");
    for (int k = 1; k <= 3; ++k) files.push_back("IOutExt" + std::to_string(k) + "-2.txt");
    files.push_back("pwmeta.txt");
    EXPECT_EQ(LogFiles(files),
              "PWDist1.txt..PWDist20.txt (20 files), IOutExt1-2.txt, IOutExt2-2.txt, IOutExt3-2.txt, pwmeta.txt");
    // An empty list is written as '-', as in the line of the run that wrote nothing below.
    EXPECT_EQ(LogFiles({}), "-");
    // At the edge: ten files of a family are listed, eleven folded.
    auto family = [](int count) {
        std::vector<std::string> names;
        for (int k = 1; k <= count; ++k) names.push_back("CNet" + std::to_string(k) + ".txt");
        return names;
    };
    EXPECT_EQ(LogFiles(family(10)), "CNet1.txt, CNet2.txt, CNet3.txt, CNet4.txt, CNet5.txt, CNet6.txt, CNet7.txt, "
                                    "CNet8.txt, CNet9.txt, CNet10.txt");
    EXPECT_EQ(LogFiles(family(11)), "CNet1.txt..CNet11.txt (11 files)");
    // The value is always quoted, even when empty, and led by a space so options can be joined end
    // to end.
    EXPECT_EQ(LogOption("att", "my atts.txt"), " att=\"my atts.txt\"");
    EXPECT_EQ(LogOption("att", ""), " att=\"\"");
}

TEST(RunLog, TheLineHoldsSevenTabSeparatedFields) {
    // The stem holds a tab and the outcome holds a newline. In the expected line both come out as
    // spaces, so the line keeps seven fields and stays one line. The options text adds
    // DescribeRun's defaults beside the stem and units given.
    RunLogEntry entry = DescribeRun(InfectInputs{.Folder = {}, .Stem = "C\tNet", .Units = UnitRange{2, 4}});
    entry.Seed = 42;
    // The first field is this time in UTC, in ISO 8601 form with seconds and a trailing Z.
    const auto when = std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::hours{23} +
                      std::chrono::minutes{5} + std::chrono::seconds{9};
    // Fields in order: time, program and version, task, seed, options, files and outcome.
    EXPECT_EQ(RunLogLine(entry, {"PWDist2.txt"}, "error: File not found\nCNet2.txt", when),
              std::string("2026-12-16T23:05:09Z\tvellamy ") + ProgramVersion() +
                  "\tinfect\tseed 42\tparam=IParams.evn stem=\"C Net\" format=phylip sequences=all units=2-4 jobs=1"
                  "\tPWDist2.txt\terror: File not found CNet2.txt");
}

// Runs done, stopped and failed each leave their line, with the files the result names by then;
// the exception goes on, and the result keeps what the run filled in.
TEST(RunLog, RunLoggedRecordsEveryEndAndRethrows) {
    testing::TempFolder folder;
    // An entry with no seed (std::nullopt), for a task run on file=x.
    const RunLogEntry entry{"count", false, std::nullopt, "file=x"};
    TaskResult done, stopped, failed, bare;
    // The lambda replaces the whole result, and the outcome text takes its 1.5 seconds.
    RunLogged(folder.Path(), entry, [](TaskResult& result) { result = Finished(1.5, "a.txt"); }, done);
    EXPECT_THROW(RunLogged(
                     folder.Path(), entry,
                     [](TaskResult& result) {
                         // A file recorded before the throw is listed in the 'stopped' line and
                         // kept in the result.
                         result.Wrote(FileKind::CNet, "CNet1.txt");
                         throw TaskStopped();
                     },
                     stopped),
                 TaskStopped);
    EXPECT_THROW(RunLogged(
                     folder.Path(), entry,
                     [](TaskResult& result) {
                         // Changes made before the throw survive in 'failed', as checked below.
                         result.Seed = 7;
                         throw FileError(2, "x");
                     },
                     failed),
                 FileError);
    // Nothing was written, so the files field of this line is '-'.
    EXPECT_THROW(RunLogged(folder.Path(), entry, [](TaskResult&) { throw FileError(2, "x"); }, bare), FileError);
    const auto lines = Lines(folder.Read(kRunLogName));
    // Four lines, one for each RunLogged call; the third, the failed run's, is not checked for
    // text.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].ends_with("\ta.txt\tdone in 1.5 seconds\r")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("\tCNet1.txt\tstopped\r")) << lines[1];
    EXPECT_TRUE(lines[3].ends_with("\t-\terror: x: File not found\r")) << lines[3];
    EXPECT_EQ(stopped.FileNames(), std::vector<std::string>{"CNet1.txt"});
    EXPECT_EQ(failed.Seed, 7u);
    EXPECT_TRUE(done.Warnings.empty());

    // A log that cannot be written: the result's warning, and the task's result.
    testing::TempFolder blocked;
    // A folder in the log's place makes the append fail. RunLogged then does not throw: it adds a
    // warning and keeps the task's files.
    std::filesystem::create_directory(blocked.Path() / kRunLogName);
    TaskResult result;
    RunLogged(blocked.Path(), entry, [](TaskResult& filled) { filled = Finished(0, "b.txt"); }, result);
    EXPECT_EQ(result.FileNames(), std::vector<std::string>{"b.txt"});
    ASSERT_EQ(result.Warnings.size(), 1u);
    EXPECT_TRUE(result.Warnings[0].starts_with("The run log vellamy-runs.log could not be written: "))
        << result.Warnings[0];
}

// A single output named as a file of a family the tasks write is that number of the family;
// any other name (another number's spelling, another folder, past the numbers) is a file of its own.
TEST(RunLog, ASingleOutputNamedAsAFamilysFileIsThatNumber) {
    // The cases run as follows. A leading './' still names the family. A zero-padded or
    // suffix-less name is its own file. kMaxFamilyNumber is the largest number taken, and one more
    // makes its own file. For IOut the number comes before the dash and '-*.txt' stands for the
    // part after it, which must be unpadded and present.
    const struct {
        const char* name;
        std::string stem, suffix;  // suffix empty: a file of its own, named stem
        std::int64_t number;
    } cases[] = {
        {"SNet3.txt", "SNet", ".txt", 3},
        {"./SNet3.txt", "SNet", ".txt", 3},
        {"SNet0.txt", "SNet", ".txt", 0},
        {"CNet4294967295.txt", "CNet", ".txt", kMaxFamilyNumber},
        {"SLogReg12.txt", "SLogReg", ".txt", 12},
        {"PWDist7.txt", "PWDist", ".txt", 7},
        {"IOut2-15.txt", "IOut", "-*.txt", 2},
        {"IOutExt2-15.txt", "IOutExt", "-*.txt", 2},
        {"SNet03.txt", "SNet03.txt", "", 0},
        {"SNet.txt", "SNet.txt", "", 0},
        {"SNet3.txt.bak", "SNet3.txt.bak", "", 0},
        {"sub/SNet3.txt", "sub/SNet3.txt", "", 0},
        {"CNet4294967296.txt", "CNet4294967296.txt", "", 0},
        {"IOut2-.txt", "IOut2-.txt", "", 0},
        {"IOut2-05.txt", "IOut2-05.txt", "", 0},
    };
    for (const auto& c : cases) {
        const RunOutput output = SingleOutput(c.name);
        EXPECT_EQ(output.Stem, c.stem) << c.name;
        EXPECT_EQ(output.Numbered, !c.suffix.empty()) << c.name;
        // For a name that is its own file, only the stem, the whole name, is checked.
        if (!output.Numbered) continue;
        EXPECT_EQ(output.Suffix, c.suffix) << c.name;
        EXPECT_EQ(output.First, c.number) << c.name;
        EXPECT_EQ(output.Last, c.number) << c.name;
    }
}

// The runner locks what each task declares before the task starts: a second writer of any
// declared output is refused naming the file and the first task, and never runs; tasks whose
// outputs are disjoint run side by side.
TEST(RunLog, TheRunnerLocksEveryOutputATaskDeclares) {
    testing::TempFolder folder;
    const auto in = folder.Path();
    // Each helper builds a task's entry from just the inputs a case varies. DescribeRun works out
    // the outputs that entry declares.
    auto logReg = [&](std::int64_t first, std::int64_t last) {
        LogRegInputs inputs{.Folder = in};
        inputs.Units = UnitRange{first, last};
        return DescribeRun(inputs);
    };
    auto import = [&](std::string out) {
        return DescribeRun(ImportInputs{.Folder = in, .File = "net.graphml", .Out = std::move(out)});
    };
    auto fit = [&](std::string net) {
        FitInputs inputs;
        inputs.Folder = in, inputs.Net = std::move(net);
        return DescribeRun(inputs);
    };
    auto gof = [&](std::int32_t network) {
        GofInputs inputs;
        inputs.Folder = in, inputs.Network = network;
        return DescribeRun(inputs);
    };
    const RunLogEntry simulate = DescribeRun(SimulateInputs{.Folder = in});
    const struct {
        const char* name;
        RunLogEntry first, second;
        // Both fits declare SFit.txt, and both gofs declare SGof.txt. SNet03.txt is no number of
        // the SNet family, so it does not clash. An import to a.txt also declares a-att.txt.
        // LogReg units 1-4 and 4-9 share SLogReg4.txt.
        std::string refused;  // the file the refusal names; empty: the second runs
    } cases[] = {
        {"two fits", fit(""), fit("SNet.txt"), "SFit.txt"},
        {"two gofs", gof(1), gof(2), "SGof.txt"},
        {"an import over a saved network", simulate, import("SNet3.txt"), "SNet3.txt"},
        {"a simulation over an imported network", import("SNet3.txt"), simulate, "SNet3.txt"},
        {"an import beside a simulation's networks", simulate, import("SNet03.txt"), ""},
        {"an import's attribute file", import("a.txt"), import("a-att.txt"), "a-att.txt"},
        {"a fit by maximum and one by pseudo-likelihood", fit(""), DescribeRun(MpleInputs{.Folder = in}), ""},
        {"LogReg files of other units", logReg(1, 4), logReg(5, 9), ""},
        {"LogReg files of overlapping units", logReg(1, 4), logReg(4, 9), "SLogReg4.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 'held' lives to the end of this iteration, so the first task's locks are in place while
        // the second task is tried.
        const auto held = LockOutputs(in, c.first);
        bool ran = false;
        TaskResult result;
        try {
            RunLogged(in, c.second, [&](TaskResult&) { ran = true; }, result);
            EXPECT_TRUE(c.refused.empty()) << "not refused";
        } catch (const VellamyError& error) {
            // Both locks are taken by this one process here, so the refusal names this process's
            // pid.
            EXPECT_EQ(error.DisplayText(), c.refused + " is being written by another vellamy task (" + c.first.Task +
                                               ", pid " + std::to_string(::getpid()) + ")");
        }
        // ran is only set if RunLogged calls the lambda: a refused task never runs.
        EXPECT_EQ(ran, c.refused.empty());
    }
}

// Writers appending at once never split or overwrite each other's lines.
TEST(RunLog, ConcurrentWritersKeepEveryLineWhole) {
    testing::TempFolder folder;
    // Line i carries 50 + 7 * i x's: 50 for i = 0 up to 2143 for i = 299.
    constexpr int kWriters = 4, kLines = 300;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kLines; ++i)
                ASSERT_FALSE(AppendRunLog(folder.Path(), std::to_string(w) + ":" + std::to_string(i) + ":" +
                                                             std::string(static_cast<std::size_t>(50 + i * 7), 'x')));
        });
    for (auto& writer : writers) writer.join();
    std::set<std::string> seen;
    for (const std::string& line : Lines(folder.Read(kRunLogName))) {
        // A line reads 'w:i:xxx…': the key is 'w:i', and the x count follows from i.
        const auto first = line.find(':'), second = line.find(':', first + 1);
        ASSERT_NE(second, std::string::npos) << line;
        // stoi reads i and stops at the second colon.
        const int i = std::stoi(line.substr(first + 1));
        EXPECT_EQ(line.substr(second + 1), std::string(static_cast<std::size_t>(50 + i * 7), 'x') + "\r");
        // Each key seen once means no line is doubled, and the total below means none is lost.
        EXPECT_TRUE(seen.insert(line.substr(0, second)).second);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters * kLines));
}

}  // namespace
}  // namespace vellamy

// Tasks on several workers: the same seed gives the same files whatever the number of workers,
// networks A..B run alone give the files of a whole run, and gather joins partial summaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "infect/InfectFixture.h"
#include "io/Errors.h"
#include "progress/Progress.h"
#include "support/TempFolder.h"
#include "tasks/CNetTask.h"
#include "tasks/GatherTask.h"
#include "tasks/InfectTask.h"
#include "tasks/LogRegTask.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;
using Files = std::map<std::string, std::string>;

// One seed is used by every run, so pipelines on different numbers of workers can be compared byte
// for byte.
constexpr std::uint64_t kSeed = 2024;
// The number of samples, CNets and infected networks; the parameter files take it, so SNet7, CNet7
// and PWDist7 are the last file of each batch.
constexpr int kNets = 7;

// Maps the name of each file directly in the folder to its raw bytes. Binary mode keeps the CR LF
// line ends, so comparisons see exactly what was written, and the map orders entries by name.
Files Contents(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The inputs of the whole pipeline on 12 nodes: 7 samples, 7 CNets, 7 networks x 3 runs.
void WriteInputs(const testing::TempFolder& folder) {
    // SAMPL is set to kNets, so the simulation writes seven samples that the chains share and that
    // the later tasks count on.
    folder.Write("SParams.evn", CrLf({"NODES 12", "BURN  300", "STEPS 30", "SAMPL " + std::to_string(kNets),
                                      "ATTRS 1", "EDGE:      -1.0", "STARS:     -0.1", "PATHS:     ",
                                      "POLYS:     0.2", "ADYAD:     0.1 0.2", "A2STA:     0 0 0 0 0",
                                      "ATRIA:     0 0 0"}));
    // The attribute file is a header, then one value per node for nodes 1..12, alternating 1 and 0
    // through v % 2.
    std::string att = "ATTS: 1\r\n";
    for (int v = 1; v <= 12; ++v) att += std::to_string(v % 2) + "\r\n";
    folder.Write("att.txt", att);
    folder.Write("SStats.evn", "");
    folder.Write("CParams.evn", CrLf({"NODES 12", "NETS  " + std::to_string(kNets), "ATTRS 0", "ENDT  20",
                                      "RATE  4", "EDGE:      -1.0", "STARS:     ", "PATHS:     ", "POLYS:     "}));
    // Three runs on each of the seven networks give output names up to IOut7-3.txt.
    testing::InfectSettings infect{.Nodes = 12, .Nets = kNets, .Runs = 3, .EndTime = 20, .Rate = "0.4"};
    folder.Write("IParams.evn", testing::ParamsText(infect));
    folder.Write("mumatrix.txt", testing::JukesCantorText("0.05"));
    folder.Write("gammamu.txt", testing::SiteRatesText());
    folder.Write("InfNodeConverter.txt", "");
}

// Runs the whole pipeline in a fresh folder and returns every file in it, so calls with different
// worker counts can be compared.
class Workers : public ::testing::Test {
protected:
    // simulate (3 chains), logreg, cnet and infect, each on `jobs` workers.
    Files Pipeline(std::int32_t jobs) {
        // Each call has its own temporary folder, so no pipeline sees the files of another.
        testing::TempFolder folder;
        WriteInputs(folder);
        Progress progress;
        // Simulate runs first because logreg, cnet and infect follow it in this order on the same
        // folder; every task except logreg is given kSeed.
        RunSimulate({.Folder = folder.Path(), .AttFile = "att.txt", .StarStop = 3, .PathStop = 3, .PolyStop = 3,
                     .Chains = 3, .Jobs = jobs},
                    kSeed, progress);
        RunLogReg({.Folder = folder.Path(), .Count = kNets, .AttFile = "att.txt", .StarStop = 2, .PolyStop = 3,
                   .Jobs = jobs},
                  progress);
        RunCNetTask({.Folder = folder.Path(), .Jobs = jobs}, kSeed, progress);
        RunInfect({.Folder = folder.Path(), .Jobs = jobs}, kSeed, progress);
        // The whole folder is returned, inputs included, so the comparison covers every file any
        // task wrote.
        return Contents(folder.Path());
    }
};

TEST_F(Workers, TheSameSeedWritesTheSameFilesOnOneTwoAndSevenWorkers) {
    // One worker gives the reference, and the last file of each batch and the joined summary must
    // be among its files.
    const Files one = Pipeline(1);
    for (const char* name : {"SNet7.txt", "SLogReg7.txt", "CNet7.txt", "PWDist7.txt", "IOut7-3.txt", "pwmeta.txt"})
        EXPECT_TRUE(one.count(name)) << name;
    for (std::int32_t jobs : {2, 7}) {
        const Files many = Pipeline(jobs);
        // Equal counts, together with at() on every reference name, mean both runs wrote exactly
        // the same set of names.
        ASSERT_EQ(many.size(), one.size()) << jobs;
        for (const auto& [name, text] : one) EXPECT_EQ(many.at(name), text) << name << " on " << jobs << " workers";
    }
}

// Chains share the samples in blocks: 7 samples on 3 chains are 3, 2 and 2; chain 1 draws from the
// generator a single chain has, so its block is the first 3 samples of a one-chain run.
TEST_F(Workers, ChainsShareTheSamplesInConsecutiveBlocksChainOneFirst) {
    testing::TempFolder one, three;
    Files runs[2];
    int index = 0;
    // Each pair holds a folder and its chain count: a one-chain run and a three-chain run on 2
    // workers.
    for (auto [folder, chains] : {std::pair{&one, 1}, std::pair{&three, 3}}) {
        WriteInputs(*folder);
        Progress progress;
        RunSimulate({.Folder = folder->Path(), .AttFile = "att.txt", .Chains = chains, .Jobs = 2}, kSeed, progress);
        runs[index++] = Contents(folder->Path());
    }
    // Seven samples on three chains split into 3, 2 and 2, so chain 1 writes samples 1..3 exactly
    // as the single chain does.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(runs[1].at("SNet" + std::to_string(k) + ".txt"), runs[0].at("SNet" + std::to_string(k) + ".txt")) << k;
    EXPECT_NE(runs[1].at("SNet4.txt"), runs[0].at("SNet4.txt")) << "chain 2 starts afresh";
    // Line k of the statistics belongs to sample k: its tie count is that of "SNet" + k + ".txt".
    std::istringstream stats(runs[1].at("SStats.evn"));
    std::string line;
    for (int k = 1; k <= kNets; ++k) {
        ASSERT_TRUE(std::getline(stats, line));
        const std::string& net = runs[1].at("SNet" + std::to_string(k) + ".txt");
        const auto ties = std::count(net.begin(), net.end(), '\n') - 2;
        EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(ties)) << k;
    }

    Progress progress;
    try {
        // Eight chains for seven samples must be refused as an input error that names the
        // parameter file.
        RunSimulate({.Folder = three.Path(), .AttFile = "att.txt", .Chains = kNets + 1}, kSeed, progress);
        ADD_FAILURE() << "more chains than samples";
    } catch (const InputError& error) {
        EXPECT_EQ(error.Message(), "There are more chains (8) than samples (7)");
        EXPECT_EQ(error.FileName(), "SParams.evn");
    }
}

// A batch split in parts (--units) on different machines: every part writes the files a whole
// run writes for its networks, and gather makes the whole run's "pwmeta.txt" of the parts.
TEST_F(Workers, PartsOfABatchGiveTheWholeRunsFilesAndGatherTheWholeSummary) {
    const Files whole = Pipeline(2);
    testing::TempFolder parts;
    WriteInputs(parts);
    Progress progress;
    // Only the simulated networks of the whole run are copied in, so each part starts from the
    // same SNet files the whole run used.
    for (const auto& [name, text] : whole)
        if (name.starts_with("SNet")) parts.Write(name, text);
    // The ranges 1-3, 4-4 and 5-7 cover every network once, with no gap and no overlap, and each
    // uses its own worker count.
    for (const UnitRange units : {UnitRange{1, 3}, UnitRange{4, 4}, UnitRange{5, kNets}}) {
        RunCNetTask({.Folder = parts.Path(), .Jobs = 2, .Units = units}, kSeed, progress);
        const TaskResult result = RunInfect({.Folder = parts.Path(), .Jobs = 3, .Units = units}, kSeed, progress);
        // The last file infect lists for a part is its partial summary, named after the part's
        // range, for example pwmeta.1-3.txt.
        EXPECT_EQ(result.FileNames().back(), "pwmeta." + std::to_string(units.First) + "-" + std::to_string(units.Last) + ".txt");
    }
    EXPECT_FALSE(parts.Exists("pwmeta.txt")) << "a part writes its partial summary only";
    RunGather({.Folder = parts.Path()}, progress);
    const Files joined = Contents(parts.Path());
    // The whole run must have written at least one IOutExt file, so the IOut comparison below
    // really covers those files.
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const auto& file) { return file.first.starts_with("IOutExt"); }));
    // Every CNet, PWDist and IOut file of the parts, and the summary gathered from them, must
    // equal the whole run's file byte for byte.
    for (const auto& [name, text] : whole)
        if (name.starts_with("CNet") || name.starts_with("PWDist") || name.starts_with("IOut") || name == "pwmeta.txt") {
            ASSERT_TRUE(joined.count(name)) << name;
            EXPECT_EQ(joined.at(name), text) << name;
        }
}

// One gather call that must fail: the files passed to it, the message expected, and the file the
// error must name.
struct GatherCase {
    const char* name;
    std::vector<std::string> files;  // empty: every partial summary of the folder
    std::string message;
    std::string file;  // the file the error names
};

TEST_F(Workers, GatherRefusesOverlapsGapsAndOtherBatches) {
    testing::TempFolder folder;
    // Writes a partial summary with the given header and one line of sums for each network from
    // first to last: the network number and three hexadecimal reals.
    auto part = [&](const std::string& name, const std::string& header, int first, int last) {
        std::string text = header + "\r\n";
        for (int k = first; k <= last; ++k) text += std::to_string(k) + " 0x1.8p+1 0x1p+0 0x0p+0\r\n";
        folder.Write(name, text);
    };
    part("pwmeta.1-2.txt", "Partial summary of networks 1-2 of 5, 2 runs each", 1, 2);
    part("pwmeta.2-3.txt", "Partial summary of networks 2-3 of 5, 2 runs each", 2, 3);
    part("pwmeta.3-5.txt", "Partial summary of networks 3-5 of 5, 2 runs each", 3, 5);
    part("pwmeta.4-5.txt", "Partial summary of networks 4-5 of 5, 2 runs each", 4, 5);
    // The name says 9-9 but the header says 6 networks, and the expected error uses the header's
    // batch size, not the name.
    part("pwmeta.9-9.txt", "Partial summary of networks 3-5 of 6, 2 runs each", 3, 5);
    // The header claims networks 4-5, but the file holds only network 4, as a part that stopped
    // partway would leave it.
    folder.Write("pwmeta.7-8.txt", "Partial summary of networks 4-5 of 5, 2 runs each\r\n4 0x1p+0 0x1p+0 0x0p+0\r\n");
    folder.Write("pwmeta.6-6.txt", "a summary of something else\r\n");
    // The gap case passes its files out of order, yet the message names them in network order.
    // With no files given, the expected error is the bad header of pwmeta.6-6.txt rather than the
    // overlap of 1-2 and 2-3.
    const GatherCase cases[] = {
        {"overlap", {"pwmeta.1-2.txt", "pwmeta.2-3.txt", "pwmeta.4-5.txt"},
         "pwmeta.1-2.txt and pwmeta.2-3.txt both hold network 2", "pwmeta.2-3.txt"},
        {"gap", {"pwmeta.4-5.txt", "pwmeta.1-2.txt"},
         "No partial summary holds network 3 of 5: missing between pwmeta.1-2.txt and pwmeta.4-5.txt",
         "pwmeta.4-5.txt"},
        {"missing at the start", {"pwmeta.3-5.txt"},
         "No partial summary holds networks 1-2 of 5: missing before pwmeta.3-5.txt", "pwmeta.3-5.txt"},
        {"missing at the end", {"pwmeta.1-2.txt"},
         "No partial summary holds networks 3-5 of 5: missing after pwmeta.1-2.txt", "pwmeta.1-2.txt"},
        {"another batch", {"pwmeta.1-2.txt", "pwmeta.9-9.txt"},
         "pwmeta.1-2.txt and pwmeta.9-9.txt come from different batches: 5 networks of 2 runs, and 6 networks of 2 "
         "runs",
         "pwmeta.9-9.txt"},
        {"a part that did not finish", {"pwmeta.7-8.txt"},
         "The partial summary ends before network 5 of 4-5: its run did not finish", "pwmeta.7-8.txt"},
        {"not a partial summary", {"pwmeta.6-6.txt"}, "The file is no partial summary of an infection batch",
         "pwmeta.6-6.txt"},
        {"every file of the folder", {}, "The file is no partial summary of an infection batch", "pwmeta.6-6.txt"},
        {"a missing file", {"pwmeta.1-9.txt"}, "File not found", "pwmeta.1-9.txt"},
    };
    // After every refused gather, no pwmeta.txt may exist: a failing gather writes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Progress progress;
        try {
            RunGather({.Folder = folder.Path(), .Files = c.files}, progress);
            ADD_FAILURE() << "no error";
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(error.FileName(), c.file);
        }
        EXPECT_FALSE(folder.Exists("pwmeta.txt"));
    }
    // Every pwmeta.A-B.txt in the folder is listed, sorted by name, whether or not its content
    // parses.
    EXPECT_EQ(PartialSummariesIn(folder.Path()),
              (std::vector<std::string>{"pwmeta.1-2.txt", "pwmeta.2-3.txt", "pwmeta.3-5.txt", "pwmeta.4-5.txt",
                                        "pwmeta.6-6.txt", "pwmeta.7-8.txt", "pwmeta.9-9.txt"}));

    // A header's ranges at their edges: networks 1..N, at least one run, runs in 32 bits.
    const std::pair<std::string, std::string> headers[] = {
        {"networks 0-1 of 5, 2 runs each", "The header names networks 0-1 of 5 and 2 runs, which cannot be"},
        {"networks 2-1 of 5, 2 runs each", "The header names networks 2-1 of 5 and 2 runs, which cannot be"},
        {"networks 5-6 of 5, 2 runs each", "The header names networks 5-6 of 5 and 2 runs, which cannot be"},
        {"networks 1-2 of 5, 0 runs each", "The header names networks 1-2 of 5 and 0 runs, which cannot be"},
        {"networks 1-2 of 5, 2147483648 runs each", "The file is no partial summary of an infection batch"},
    };
    for (const auto& [header, message] : headers) {
        SCOPED_TRACE(header);
        testing::TempFolder one;
        one.Write("pwmeta.1-2.txt", "Partial summary of " + header + "\r\n1 0x1p+0 0x1p+0 0x0p+0\r\n");
        Progress progress;
        try {
            RunGather({.Folder = one.Path(), .Files = {"pwmeta.1-2.txt"}}, progress);
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_EQ(error.Message(), message);
            EXPECT_EQ(error.Line(), 1);
        }
    }
    {
        testing::TempFolder edges;
        // The smallest batch accepted: two networks, each in its own part, with one run each.
        edges.Write("pwmeta.1-1.txt", "Partial summary of networks 1-1 of 2, 1 runs each\r\n1 0x1p+0 0x1p+0 0x0p+0\r\n");
        edges.Write("pwmeta.2-2.txt", "Partial summary of networks 2-2 of 2, 1 runs each\r\n2 0x1p+0 0x1p+0 0x0p+0\r\n");
        Progress progress;
        EXPECT_NO_THROW(RunGather({.Folder = edges.Path(), .Files = {}}, progress)) << "one network each, one run";
        EXPECT_TRUE(edges.Exists("pwmeta.txt"));
    }

    Progress progress;
    // Parts 1-2 and 3-5, passed out of order, cover all five networks. Each part holds the same
    // sums, so the five network lines of the joined summary are equal.
    RunGather({.Folder = folder.Path(), .Files = {"pwmeta.3-5.txt", "pwmeta.1-2.txt"}}, progress);
    EXPECT_EQ(folder.Read("pwmeta.txt"), CrLf({"    2  0.50  0.00", "    2  0.50  0.00", "    2  0.50  0.00",
                                              "    2  0.50  0.00", "    2  0.50  0.00", "", "  1.50   0.00",
                                              "  0.50   0.00", "  0.00   0.00"}));
}

// Parts of one batch only: the same seed and settings, and sums that runs can give.
TEST_F(Workers, GatherRefusesPartsOfOtherRunsAndSumsNoRunGives) {
    testing::TempFolder folder;
    // A valid header for part 1-1 that records seed 7 and a settings value matching part 2-2.
    const std::string header = "Partial summary of networks 1-1 of 2, 2 runs each, seed 7, settings 0123456789abcdef";
    // A sum line for network 2 that gather accepts.
    const std::string good = "2 0x1.8p+1 0x1p+0 0x0p+0";
    folder.Write("pwmeta.2-2.txt", CrLf({"Partial summary of networks 2-2 of 2, 2 runs each, seed 7, settings 0123456789abcdef", good}));
    // The same settings as part 2-2 but seed 8, so the two parts come from different runs.
    const std::string sameSettings = "Partial summary of networks 1-1 of 2, 2 runs each, seed 8, settings 0123456789abcdef";
    // Seed 7 as in part 2-2, but a different settings value.
    const std::string otherSettings = "Partial summary of networks 1-1 of 2, 2 runs each, seed 7, settings 00000000000000ff";
    const std::string finite = "Expected the sums of network 1: the network number and three finite hexadecimal reals";
    // NaN, infinity and decimal numbers are all refused, since sums must be finite hexadecimal
    // reals. A negative sum is refused, and a last line without a line end marks a file cut short.
    const std::pair<std::string, std::string> cases[] = {
        {CrLf({sameSettings, "1 0x1p+0 0x1p+0 0x0p+0"}),
         "pwmeta.1-1.txt and pwmeta.2-2.txt come from runs of different seeds (8 and 7)"},
        {CrLf({otherSettings, "1 0x1p+0 0x1p+0 0x0p+0"}),
         "pwmeta.1-1.txt and pwmeta.2-2.txt come from runs of different settings (parameter files or stem)"},
        {CrLf({header, "1 nan 0x1p+0 0x0p+0"}), finite},
        {CrLf({header, "1 0x1p+0 inf 0x0p+0"}), finite},
        {CrLf({header, "1 24 2 1"}), finite},
        {CrLf({header, "1 -0x1p+0 0x1p+0 0x0p+0"}), "The sums of network 1 are negative: no runs give them"},
        {CrLf({header}) + "1 0x1p+0 0x1p+0 0x0p", "The last line has no line end: the file was cut short while it was written"},
    };
    // Each case overwrites part 1-1, and gather, given no files, reads both parts of the folder.
    for (const auto& [text, message] : cases) {
        folder.Write("pwmeta.1-1.txt", text);
        Progress progress;
        try {
            RunGather({.Folder = folder.Path()}, progress);
            ADD_FAILURE() << message;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), message);
        }
        EXPECT_FALSE(folder.Exists("pwmeta.txt"));
    }
    // A part written before the seed was recorded joins any.
    folder.Write("pwmeta.1-1.txt", CrLf({"Partial summary of networks 1-1 of 2, 2 runs each", "1 0x1p+0 0x1p+0 0x0p+0"}));
    Progress progress;
    RunGather({.Folder = folder.Path()}, progress);
    EXPECT_TRUE(folder.Exists("pwmeta.txt"));
}

}  // namespace
}  // namespace vellamy

// The built `vellamy` as a user runs it: exit statuses, -C, and runs repeated from a seed.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace vellamy {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the binary in `cwd` with `args`; its standard output and error go through files in `scratch`.
Outcome Vellamy(const fs::path& cwd, const std::vector<std::string>& args, const fs::path& scratch) {
    const fs::path out = scratch / "stdout", err = scratch / "stderr";
    std::vector<char*> argv{const_cast<char*>(VELLAMY_BINARY)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0 || chdir(cwd.c_str()) != 0) _exit(127);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execv(VELLAMY_BINARY, argv.data());
        _exit(127);
    }
    Outcome run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

// Every file of a folder, by name, but the run log, whose lines hold the time of each run.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "vellamy-runs.log")
            files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// A model small enough to sample in milliseconds: edge, 2-star and triangle on 12 nodes.
const std::string kSmallModel = CrLf({"NODES 12", "BURN  500", "STEPS 50", "SAMPL 3", "ATTRS 0", "EDGE:      -1.0",
                                      "STARS:     -0.1", "PATHS:     ", "POLYS:     0.2"});

// The pipeline on a small model: simulate, then CNets from the example's start network and
// the infection batch over them.
const std::vector<std::vector<std::string>> kPipeline = {
    {"simulate", "--param", "SSmall.evn", "--star-stop", "3", "--path-stop", "3", "--poly-stop", "3"},
    {"cnet", "--start", "single"},
    {"infect"},
};

class CommandLine : public ::testing::Test {
protected:
    // A fresh copy of the example folder, with the small model in it.
    fs::path Examples(const std::string& name) {
        const fs::path folder = root_.Path() / name;
        fs::copy(VELLAMY_EXAMPLES, folder, fs::copy_options::recursive);
        std::ofstream(folder / "SSmall.evn", std::ios::binary) << kSmallModel;
        return folder;
    }
    fs::path Empty(const std::string& name) {
        const fs::path folder = root_.Path() / name;
        fs::create_directories(folder);
        return folder;
    }
    Outcome In(const fs::path& folder, const std::vector<std::string>& args) { return Vellamy(folder, args, scratch_); }
    // Runs `args` after -C folder (and --seed, when given) and expects it to succeed.
    Outcome Done(const fs::path& folder, std::vector<std::string> args, const std::string& seed = {}) {
        if (!seed.empty()) args.insert(args.begin(), {"--seed", seed});
        args.insert(args.begin(), {"-C", folder.string()});
        Outcome run = In(Empty("cwd"), args);
        EXPECT_EQ(run.status, 0) << args[2] << ": " << run.err;
        return run;
    }

    testing::TempFolder root_;
    fs::path scratch_ = Empty("scratch");
};

struct StatusCase {
    const char* name;
    std::vector<std::string> args;  // after -C DIR
    int status;
    std::string err;  // what standard error holds
};

TEST_F(CommandLine, ExitStatusZeroDoneOneTaskErrorTwoUsageError) {
    const StatusCase cases[] = {
        {"a count", {"count", "--star-stop", "3"}, 0, ""},
        {"the largest seed", {"--seed", "18446744073709551615", "cnet", "--start", "single"}, 0,
         "seed: 18446744073709551615\n"},
        {"a missing parameter file", {"simulate", "--param", "none.evn"}, 1, "File not found\nnone.evn"},
        {"a stop size above the node count", {"count", "--star-stop", "10"}, 1, "SCountNet.evn"},
        {"a stop size that is no integer", {"count", "--star-stop", "2.5"}, 2,
         "--star-stop: '2.5' is not a valid integer value"},
        {"a trailing blank", {"simulate", "--poly-stop", "3 "}, 2, "--poly-stop: '3 ' is not a valid integer value"},
        {"a count that is no integer", {"logreg", "--count", "2O"}, 2, "--count: '2O' is not a valid integer value"},
        {"a negative seed", {"--seed", "-1", "cnet"}, 2, "--seed: '-1' is not a valid integer value"},
        {"a seed past 2^64 - 1", {"--seed", "18446744073709551616", "cnet"}, 2,
         "--seed: '18446744073709551616' is not a valid integer value"},
        {"a seed in hex", {"--seed", "0x10", "cnet"}, 2, "--seed: '0x10' is not a valid integer value"},
        {"no workers", {"--jobs", "0", "cnet"}, 2, "--jobs: '0' is not a number of workers in 1..1024"},
        {"workers that are no integer", {"cnet", "--jobs", "two"}, 2, "--jobs: 'two' is not a valid integer value"},
        {"no chain", {"simulate", "--chains", "0"}, 2, "--chains: '0' is not a number of chains"},
        {"units backwards", {"infect", "--units", "3-1"}, 2,
         "--units: '3-1' is not a range A-B of networks with 1 <= A <= B"},
        {"units past the batch", {"--seed", "1", "cnet", "--units", "9-11"}, 1,
         "The units 9-11 lie outside 1..10\nCParams.evn"},
        {"nothing to gather", {"gather"}, 1, "No partial summary (pwmeta.A-B.txt) to gather"},
        {"an unknown option", {"count", "--frobnicate"}, 2, "--frobnicate"},
        {"an export", {"export", "SNet.txt", "--to", "graphml", "--att", "iduy2-attnull.txt"}, 0, ""},
        {"an export without a format", {"export", "SNet.txt"}, 2, "--to"},
        {"an export at a time that is no number", {"export", "CNet1.txt", "--to", "pajek", "--at", "1,5"}, 2,
         "'1,5' is not a number"},
        {"sequences of an unknown kind", {"infect", "--sequences", "some"}, 2, "--sequences"},
        {"no task", {}, 2, ""},
    };
    const fs::path folder = Examples("examples");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Contents(folder);
        std::vector<std::string> args{"-C", folder.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = In(Empty("cwd"), args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.err.find("vellamy:"), std::string::npos) << run.err;
        }
        if (c.status == 2) {
            EXPECT_EQ(Contents(folder), before) << "a usage error runs no task";
        }
    }
}

TEST_F(CommandLine, MinusCResolvesTheFilesInItsFolder) {
    const fs::path examples = Examples("examples");
    const Outcome here = In(examples, {"count", "--star-stop", "3"});
    ASSERT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(here.out, "9 /15 4 / / \n");
    EXPECT_EQ(here.err, "") << "a count draws nothing and prints no seed";

    const Outcome elsewhere = In(Empty("elsewhere"), {"-C", examples.string(), "count", "--star-stop", "3"});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.out, here.out);

    const Outcome without = In(Empty("elsewhere"), {"count", "--star-stop", "3"});
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(without.err.find("File not found\nSCountNet.evn"), std::string::npos) << without.err;

    const Outcome missing = In(Empty("elsewhere"), {"-C", (root_.Path() / "none").string(), "count"});
    EXPECT_EQ(missing.status, 2) << missing.err;
}

// Split at tabs.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
        fields.push_back(line.substr(at, tab - at));
    fields.push_back(line.substr(at));
    return fields;
}

// Each run, done or failed, adds a line to the run log of its working folder; a log that
// cannot be written leaves the task done, with a warning.
TEST_F(CommandLine, EveryRunAppendsItsLineToTheRunLog) {
    const fs::path folder = Examples("logged");
    Done(folder, {"count", "--star-stop", "3"});
    In(Empty("cwd"), {"-C", folder.string(), "simulate", "--param", "none.evn"});
    Done(folder, {"cnet", "--start", "single"}, "5");
    Done(folder, {"--jobs", "2", "infect", "--sequences", "extended"}, "5");
    std::istringstream log(ReadFile(folder / "vellamy-runs.log"));
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(log, line);) {
        ASSERT_TRUE(line.ends_with("\r")) << "CR LF";
        lines.push_back(Fields(line.substr(0, line.size() - 1)));
    }
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& fields : lines) {
        ASSERT_EQ(fields.size(), 7u);
        EXPECT_EQ(fields[0].size(), 20u) << fields[0];  // 2026-12-16T23:04:01Z
        EXPECT_TRUE(fields[0].ends_with("Z") && fields[0][10] == 'T') << fields[0];
        EXPECT_TRUE(fields[1].starts_with("vellamy ")) << fields[1];
    }
    EXPECT_EQ(lines[0][2], "count");
    EXPECT_EQ(lines[0][3], "seed -");
    EXPECT_EQ(lines[0][4], "file=SCountNet.evn star-stop=3 path-stop=0 poly-stop=0");
    EXPECT_EQ(lines[0][5], "-");
    EXPECT_TRUE(lines[0][6].starts_with("done in ")) << lines[0][6];
    EXPECT_EQ(lines[1][2], "simulate");
    EXPECT_EQ(lines[1][5], "-");
    EXPECT_EQ(lines[1][6], "error: File not found none.evn");
    EXPECT_EQ(lines[2][3], "seed 5");
    EXPECT_EQ(lines[2][5], "CNet1.txt, CNet2.txt, CNet3.txt, CNet4.txt, CNet5.txt, CNet6.txt, CNet7.txt, CNet8.txt, "
                           "CNet9.txt, CNet10.txt");
    EXPECT_EQ(lines[3][2], "infect");
    EXPECT_EQ(lines[3][4], "param=IParams.evn stem=CNet format=phylip sequences=extended jobs=2");
    EXPECT_TRUE(lines[3][5].starts_with("PWDist1.txt, ")) << lines[3][5];
    EXPECT_TRUE(lines[3][5].find("IOutExt") != std::string::npos && lines[3][5].ends_with(", pwmeta.txt"))
        << lines[3][5];

    // A folder where the log cannot be made: the task is done all the same.
    const fs::path blocked = Examples("blocked");
    fs::create_directory(blocked / "vellamy-runs.log");
    const Outcome run = Done(blocked, {"count", "--star-stop", "3"});
    EXPECT_EQ(run.out, "9 /15 4 / / \n");
    EXPECT_NE(run.err.find("vellamy: warning: The run log vellamy-runs.log could not be written"), std::string::npos)
        << run.err;
}

// Every file the pipeline writes, byte for byte, from one --seed in two fresh folders; another
// seed changes them.
TEST_F(CommandLine, OneSeedRepeatsEveryFileByteForByte) {
    const fs::path first = Examples("first"), second = Examples("second"), other = Examples("other");
    for (const auto& args : kPipeline) {
        for (const fs::path& folder : {first, second})
            EXPECT_EQ(Done(folder, args, "2024").err, "seed: 2024\n") << args[0];
    }
    Done(other, kPipeline[0], "2025");
    const auto files = Contents(first);
    for (const char* name : {"SStats.evn", "SNet3.txt", "CNet10.txt", "PWDist10.txt", "pwmeta.txt"})
        EXPECT_TRUE(files.count(name)) << name << " was written";
    EXPECT_EQ(Contents(second), files);
    EXPECT_NE(ReadFile(other / "SStats.evn"), files.at("SStats.evn"));
}

// One seed gives the same files on 1, 2 and 7 workers; a batch run in two parts (--units) and
// gathered gives the files of a whole run.
TEST_F(CommandLine, WorkersAndPartsRepeatTheFilesOfAWholeRun) {
    const std::vector<std::vector<std::string>> pipeline = {
        {"simulate", "--param", "SSmall.evn", "--chains", "2", "--star-stop", "3"},
        {"logreg", "--count", "3", "--star-stop", "3"},
        {"cnet", "--start", "single"},
        {"infect"},
    };
    std::map<std::string, std::string> one;
    for (const char* jobs : {"1", "2", "7"}) {
        const fs::path folder = Examples(std::string("jobs") + jobs);
        for (auto args : pipeline) {
            args.insert(args.begin() + 1, {"--jobs", jobs});
            Done(folder, args, "7");
        }
        if (one.empty())
            one = Contents(folder);
        else
            EXPECT_EQ(Contents(folder), one) << jobs << " workers";
    }
    EXPECT_TRUE(one.count("SLogReg3.txt") && one.count("PWDist10.txt"));

    const fs::path parts = Examples("parts");
    Done(parts, pipeline[0], "7");
    for (const char* units : {"1-6", "7-10"}) {
        Done(parts, {"cnet", "--start", "single", "--units", units}, "7");
        Done(parts, {"--jobs", "2", "infect", "--units", units}, "7");
    }
    EXPECT_FALSE(fs::exists(parts / "pwmeta.txt"));
    EXPECT_EQ(Done(parts, {"gather"}).err, "") << "gather draws nothing";
    for (const char* name : {"CNet1.txt", "CNet10.txt", "PWDist7.txt", "pwmeta.txt"})
        EXPECT_EQ(ReadFile(parts / name), one.at(name)) << name;
}

// Without --seed the run prints the clock seed it drew; that seed given back repeats it.
TEST_F(CommandLine, ThePrintedSeedOfAClockSeededRunRepeatsIt) {
    const fs::path clocked = Examples("clocked"), repeated = Examples("repeated");
    for (const auto& args : {kPipeline[0], kPipeline[1]}) {
        SCOPED_TRACE(args[0]);
        const Outcome run = Done(clocked, args);
        // Standard error holds exactly "seed: N" and its line end.
        const std::string prefix = "seed: ";
        ASSERT_TRUE(run.err.starts_with(prefix) && run.err.ends_with("\n")) << run.err;
        const std::string seed = run.err.substr(prefix.size(), run.err.size() - prefix.size() - 1);
        ASSERT_TRUE(!seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos) << run.err;
        EXPECT_LT(std::stoull(seed), 86'400'000u) << "a millisecond of the day";
        EXPECT_EQ(Done(repeated, args, seed).err, run.err);
    }
    EXPECT_EQ(Contents(repeated), Contents(clocked));
}

}  // namespace
}  // namespace vellamy

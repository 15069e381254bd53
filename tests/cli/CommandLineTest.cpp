// The built `vellamy` as a user runs it: exit statuses, -C, and runs repeated from a seed.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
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

// Every file of a folder, by name.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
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
        {"a negative stop size", {"simulate", "--star-stop", "-1"}, 2,
         "--star-stop: '-1' is no stop size: a stop size is 0 or more"},
        {"a negative stop size of the count", {"count", "--path-stop", "-3"}, 2, "--path-stop: '-3' is no stop size"},
        {"a negative nested-star stop size", {"logreg", "--nested-star-stop", "-2"}, 2,
         "--nested-star-stop: '-2' is no stop size"},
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

// Ctrl-C during the full count of a complete 200-node network up to size 8 (minutes of work):
// the count stops at once, says so and exits as a shell reports an interrupted program.
TEST_F(CommandLine, CtrlCStopsALongCountWithStatus130) {
    const fs::path folder = Empty("complete");
    {
        std::ofstream net(folder / "K200.txt", std::ios::binary);
        net << "NONODE 200\r\n";
        for (int i = 1; i < 200; ++i)
            for (int j = i + 1; j <= 200; ++j) net << i << ' ' << j << "\r\n";
        net << "\r\n";
    }
    const fs::path out = scratch_ / "stdout", err = scratch_ / "stderr";
    const pid_t child = fork();
    if (child == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0) _exit(127);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execl(VELLAMY_BINARY, VELLAMY_BINARY, "-C", folder.c_str(), "count", "K200.txt", "--star-stop", "8",
              "--path-stop", "8", "--poly-stop", "8", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // Long enough for the program to read the file and start counting.
    usleep(1'500'000);
    kill(child, SIGINT);
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; waited < 200 && done == 0; ++waited) {  // up to 20 s
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) usleep(100'000);
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the count ran on after Ctrl-C";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(ReadFile(err).find("Stopped"), std::string::npos) << ReadFile(err);
    EXPECT_EQ(ReadFile(out), "");
}

// A run killed outright (out of memory, power, kill -9) keeps every statistics line it had
// committed: each sample's line reaches the operating system as it is written.
TEST_F(CommandLine, AKilledSimulationKeepsEveryCommittedStatisticsLine) {
    const fs::path folder = Empty("killed");
    std::ofstream(folder / "SParams.evn", std::ios::binary)
        << CrLf({"NODES 40", "BURN  100", "STEPS 20000", "SAMPL 1000000", "ATTRS 0", "EDGE:      -1.0",
                 "STARS:     -0.1", "PATHS:     ", "POLYS:     0.2"});
    std::ofstream(folder / "SStats.evn", std::ios::binary) << "";
    const pid_t child = fork();
    if (child == 0) {
        const int nullFd = open("/dev/null", O_WRONLY);
        dup2(nullFd, STDOUT_FILENO);
        dup2(nullFd, STDERR_FILENO);
        execl(VELLAMY_BINARY, VELLAMY_BINARY, "-C", folder.c_str(), "--jobs", "1", "simulate", "--save", "stats",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    std::size_t lines = 0;
    for (int waited = 0; waited < 600 && lines < 5; ++waited) {  // up to 60 s for five samples
        usleep(100'000);
        const std::string text = ReadFile(folder / "SStats.evn");
        lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GE(lines, 5u) << "the lines did not reach the file while the run went on";
    const std::string text = ReadFile(folder / "SStats.evn");
    EXPECT_GE(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), lines);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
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

// The built `vellamy` as a user runs it: exit statuses, -C, and runs repeated from a seed.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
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

#ifdef VELLAMY_WITH_WINDOW
#include <QFile>
#include <QXmlStreamReader>

#include <set>

#include "Plots.h"
#endif

namespace vellamy {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Standard error after the "seed: N" line a drawing task prints before it starts.
std::string AfterSeed(const std::string& err) {
    return err.starts_with("seed: ") ? err.substr(err.find('\n') + 1) : err;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the binary in `cwd` with `args`, without the variables `unset`; its standard output and
// error go to the files "stdout" and "stderr" in `scratch` (standard error to `errTo` instead, when
// given). Returns the child's id.
pid_t Start(const fs::path& cwd, const std::vector<std::string>& args, const fs::path& scratch,
            const std::vector<std::string>& unset = {}, const fs::path& errTo = {}) {
    const fs::path out = scratch / "stdout", err = errTo.empty() ? scratch / "stderr" : errTo;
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
        for (const auto& name : unset) unsetenv(name.c_str());
        execv(VELLAMY_BINARY, argv.data());
        _exit(127);
    }
    return child;
}

// Runs the binary as Start does and waits for it.
Outcome Vellamy(const fs::path& cwd, const std::vector<std::string>& args, const fs::path& scratch,
                const std::vector<std::string>& unset = {}) {
    const pid_t child = Start(cwd, args, scratch, unset);
    Outcome run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadFile(scratch / "stdout");
    run.err = ReadFile(scratch / "stderr");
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
const std::string kSmallModel = CrLf({"NODES 12", "BURN  700", "STEPS 50", "SAMPL 3", "ATTRS 0", "EDGE:      -1.0",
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
        {"a missing parameter file", {"simulate", "--param", "none.evn"}, 1, "vellamy: none.evn: File not found: looked for in /"},
        {"a malformed number", {"simulate", "--param", "Bad.evn"}, 1, "vellamy: Bad.evn, line 2: Invalid numeric input: '5OO'\n"},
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
        {"the most workers", {"--jobs", "1024", "count", "--star-stop", "3"}, 0, ""},
        {"a worker too many", {"cnet", "--jobs", "1025"}, 2, "--jobs: '1025' is not a number of workers in 1..1024"},
        {"workers that are no integer", {"cnet", "--jobs", "two"}, 2, "--jobs: 'two' is not a valid integer value"},
        {"no chain", {"simulate", "--chains", "0"}, 2, "--chains: '0' is not a number of chains"},
        {"units backwards", {"infect", "--units", "3-1"}, 2,
         "--units: '3-1' is not a range A-B of networks with 1 <= A <= B"},
        {"units from 0", {"infect", "--units", "0-3"}, 2,
         "--units: '0-3' is not a range A-B of networks with 1 <= A <= B"},
        {"units past the batch", {"--seed", "1", "cnet", "--units", "9-11"}, 1,
         "vellamy: CParams.evn, line 2: The units 9-11 lie outside 1..10\n"},
        {"the batch's last unit alone", {"--seed", "1", "cnet", "--start", "single", "--units", "10-10"}, 0,
         "seed: 1\n"},
        {"a CNet export of no node", {"export", "CNet1.txt", "--to", "pajek", "--nodes", "0"}, 2,
         "--nodes: '0' is not a number of nodes in 1..1000000"},
        {"a CNet export of a node too many", {"export", "CNet1.txt", "--to", "pajek", "--nodes", "1000001"}, 2,
         "--nodes: '1000001' is not a number of nodes in 1..1000000"},
        {"nothing to gather", {"gather"}, 1, "No partial summary (pwmeta.A-B.txt) to gather"},
        {"an unknown option", {"count", "--frobnicate"}, 2, "--frobnicate"},
        {"an export", {"export", "SNet.txt", "--to", "graphml", "--att", "iduy2-attnull.txt"}, 0, ""},
        {"an export without a format", {"export", "SNet.txt"}, 2, "--to"},
        {"an export at a time that is no number", {"export", "CNet1.txt", "--to", "pajek", "--at", "1,5"}, 2,
         "'1,5' is not a number"},
        {"sequences of an unknown kind", {"infect", "--sequences", "some"}, 2, "--sequences"},
        {"a fit from an unknown source", {"mple", "--from", "files"}, 2, "--from"},
        {"a fit without its LogReg file", {"mple", "--count", "1"}, 1, "vellamy: SLogReg1.txt: File not found"},
        {"no task", {}, 2, "vellamy: No task given. The tasks: simulate, logreg"},
        {"an unknown task", {"frobnicate"}, 2, "vellamy: Unknown task 'frobnicate'. The tasks: simulate, logreg"},
    };
    const fs::path folder = Examples("examples");
    std::ofstream(folder / "Bad.evn", std::ios::binary) << CrLf({"NODES 12", "BURN  5OO"});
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

// Asked for the window where there is no display, the program says what to do instead of letting
// Qt abort; tasks never need one.
TEST_F(CommandLine, WithoutADisplayTheWindowGivesWayToTheTasks) {
    const std::vector<std::string> noDisplay{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const fs::path folder = Examples("examples");
    const Outcome window = Vellamy(folder, {}, scratch_, noDisplay);
    EXPECT_EQ(window.status, 2);
    EXPECT_EQ(window.err,
              "vellamy: No display found: the window needs one. Run a task instead, for example `vellamy simulate`, "
              "or see `vellamy --help`\n");
    EXPECT_EQ(Vellamy(folder, {"count", "--star-stop", "3"}, scratch_, noDisplay).status, 0);
}

// The fit of the small model's networks from the networks and from their LogReg files.
TEST_F(CommandLine, MpleFitsTheNetworksFromEitherSource) {
    const fs::path folder = Examples("examples");
    Done(folder, {"simulate", "--param", "SSmall.evn", "--star-stop", "2", "--poly-stop", "3"}, "11");
    const std::vector<std::string> sizes{"--count", "3", "--star-stop", "2", "--poly-stop", "3"};
    std::vector<std::string> fromNetworks{"mple", "--from", "networks"};
    fromNetworks.insert(fromNetworks.end(), sizes.begin(), sizes.end());
    const Outcome run = Done(folder, fromNetworks);
    EXPECT_EQ(run.out.rfind("3 networks: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nDone in "), std::string::npos) << run.out;
    const std::string fitted = ReadFile(folder / "SMple.txt");
    EXPECT_EQ(fitted.rfind("vellamy-", 0), 0u);
    EXPECT_FALSE(fs::exists(folder / "SLogReg1.txt"));
    std::vector<std::string> logReg{"logreg"}, fromFiles{"mple"};
    logReg.insert(logReg.end(), sizes.begin(), sizes.end());
    fromFiles.insert(fromFiles.end(), sizes.begin(), sizes.end());
    Done(folder, logReg);
    Done(folder, fromFiles);
    EXPECT_EQ(ReadFile(folder / "SMple.txt"), fitted);
}

// An observed network copied to "SNet1.txt" is no simulation's: the run says it saves over it
// (the window asks first); a start network the run would save over is refused.
TEST_F(CommandLine, ASimulationSaysWhichNetworksItReplacesAndKeepsItsStartNetwork) {
    const fs::path folder = Examples("observed");
    const std::string observed = CrLf({"NONODE 12", "1 2", "2 3", ""});
    std::ofstream(folder / "SNet1.txt", std::ios::binary) << observed;
    const std::vector<std::string> simulate{"simulate", "--param", "SSmall.evn", "--save", "nets"};
    const std::string replaces =
        "vellamy: SNet1.txt was not written by a simulation of vellamy-runs.log: the run saves its networks over it\n";
    EXPECT_EQ(Done(folder, simulate, "1").err.rfind(replaces, 0), 0u);
    EXPECT_EQ(Done(folder, simulate, "2").err.find(replaces), std::string::npos) << "its own networks now";
    std::ofstream(folder / "SObserved.txt", std::ios::binary) << observed;
    std::vector<std::string> fromStart = simulate;
    fromStart.insert(fromStart.end(), {"--start-net", "SNet2.txt"});
    const Outcome refused = In(folder, fromStart);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(AfterSeed(refused.err), "vellamy: SNet2.txt: The start network is one of the networks the run saves "
                                      "(SNet1.txt..SNet3.txt): copy it to another name first\n");
    fromStart.back() = "SObserved.txt";
    Done(folder, fromStart, "3");
}

// A shorter run leaves the longer one's files after its own: a batch without a count takes
// only those of the run that wrote file 1, as the run log says, and names the others; an
// infection batch names the sequence files of an earlier run it did not write. None is removed.
TEST_F(CommandLine, NoTaskMixesTheFilesOfTwoRuns) {
    const fs::path folder = Examples("two-runs");
    const std::vector<std::string> sizes{"--star-stop", "2", "--poly-stop", "3"};
    Done(folder, {"simulate", "--param", "SSmall.evn", "--save", "nets", "--star-stop", "2", "--poly-stop", "3"}, "11");
    std::string shorter = kSmallModel;
    shorter.replace(shorter.find("SAMPL 3"), 7, "SAMPL 2");
    std::ofstream(folder / "SShort.evn", std::ios::binary) << shorter;
    Done(folder, {"simulate", "--param", "SShort.evn", "--save", "nets", "--star-stop", "2", "--poly-stop", "3"}, "12");
    const std::string leftOut = "vellamy: warning: SNet3.txt left out: the run that wrote SNet1.txt (simulate, seed 12, line ";
    std::vector<std::string> mple{"mple", "--from", "networks"}, logReg{"logreg"};
    mple.insert(mple.end(), sizes.begin(), sizes.end());
    logReg.insert(logReg.end(), sizes.begin(), sizes.end());
    const Outcome fit = Done(folder, mple);
    EXPECT_EQ(fit.out.rfind("2 networks: ", 0), 0u) << fit.out;
    EXPECT_NE(fit.err.find(leftOut), std::string::npos) << fit.err;
    const Outcome files = Done(folder, logReg);
    EXPECT_NE(files.err.find(leftOut), std::string::npos) << files.err;
    EXPECT_TRUE(fs::exists(folder / "SLogReg2.txt"));
    EXPECT_FALSE(fs::exists(folder / "SLogReg3.txt"));
    EXPECT_TRUE(fs::exists(folder / "SNet3.txt")) << "files are never removed";

    Done(folder, {"cnet", "--start", "single"}, "3");
    EXPECT_EQ(Done(folder, {"infect"}, "3").err.find("earlier run"), std::string::npos);
    const Outcome infect = Done(folder, {"infect", "--sequences", "none"}, "3");
    EXPECT_NE(infect.err.find("IOut1-1.txt"), std::string::npos) << infect.err;
    EXPECT_NE(infect.err.find(" of an earlier run stay beside this run's files: this run did not write them"),
              std::string::npos)
        << infect.err;
    EXPECT_TRUE(fs::exists(folder / "IOut1-1.txt"));
}

// Tie/no-tie toggles from a start network, every model term traced, and a fit of those terms
// that ends with its summary.
TEST_F(CommandLine, TieNoTieFromAStartNetworkThenAFitOfTheModelsTerms) {
    const fs::path folder = Examples("tnt");
    Done(folder, {"simulate", "--param", "SSmall.evn", "--toggle", "tnt"}, "11");
    fs::copy_file(folder / "SNet3.txt", folder / "start.txt");
    Done(folder, {"simulate", "--param", "SSmall.evn", "--toggle", "tnt", "--start-net", "start.txt"}, "6");
    const std::string terms = ReadFile(folder / "STerms.txt");
    EXPECT_EQ(terms.rfind("sample edge star2 triangle\r\n1 ", 0), 0u) << terms;
    EXPECT_EQ(std::count(terms.begin(), terms.end(), '\n'), 4);
    EXPECT_NE(ReadFile(folder / "SDiag.txt").find("\r\n1 triangle 3 "), std::string::npos);
    EXPECT_EQ(In(folder, {"simulate", "--toggle", "sideways"}).status, 2);
    const Outcome refused = In(folder, {"simulate", "--start-net", "start.txt"});  // SParams.evn has 60 nodes
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("start.txt, line 1: The start network has 12 nodes"), std::string::npos) << refused.err;

    const Outcome fit = Done(folder, {"mple", "--from", "networks", "--terms", "edge,star2,triangle"});
    EXPECT_EQ(fit.out.rfind("3 networks: ", 0), 0u) << fit.out;
    EXPECT_NE(fit.out.find(" entered the fit, "), std::string::npos) << fit.out;
    const std::string fitted = ReadFile(folder / "SMple.txt");
    EXPECT_NE(fitted.substr(0, fitted.find('\r')).find(" edge star2 triangle se:edge "), std::string::npos) << fitted;
    EXPECT_EQ(In(folder, {"mple", "--terms", "edge,ties"}).status, 1);

    // The same terms by maximum likelihood, whatever the stop sizes say; the goodness of fit
    // takes them from the fit file.
    const Outcome mleRun = Done(folder, {"fit", "--net", "start.txt", "--terms", "edge,triangle", "--star-stop", "4"});
    EXPECT_TRUE(mleRun.out.starts_with("1 network: 1 entered the fit, 0 left out\nDone in ")) << mleRun.out;
    const std::string mle = ReadFile(folder / "SFit.txt");
    EXPECT_NE(mle.substr(0, mle.find('\r')).find(" edge triangle se:edge se:triangle mcse:edge "), std::string::npos) << mle;
    Done(folder, {"gof", "--net", "start.txt", "--networks", "20"});
    EXPECT_NE(ReadFile(folder / "SGof.txt").find("\r\nmodel triangle "), std::string::npos);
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
    // Standard error on a terminal, where the program shows its progress once it runs with its Ctrl-C
    // handler in place: that line, not a time, says when to press Ctrl-C.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    // Held open here too, so that the terminal reads as quiet, not closed, before the program opens it.
    const int held = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const pid_t child = Start(folder, {"count", "K200.txt", "--star-stop", "8", "--path-stop", "8", "--poly-stop", "8"},
                              scratch_, {}, ptsname(terminal));
    ASSERT_GT(child, 0);
    std::string err;
    // Adds what the terminal shows within `ms` milliseconds; false when it showed nothing.
    auto take = [&](int ms) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, ms) <= 0) return false;
        char buffer[512];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) return false;
        err.append(buffer, static_cast<std::size_t>(got));
        return true;
    };
    for (int waited = 0; waited < 600 && err.empty(); ++waited) take(100);  // up to 60 s
    if (!err.empty()) kill(child, SIGINT);
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; waited < 200 && done == 0; ++waited) {  // up to 20 s
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) take(100);
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        close(held);
        close(terminal);
        FAIL() << (err.empty() ? "the count showed no progress" : "the count ran on after Ctrl-C");
    }
    while (take(100)) {
    }
    close(held);
    close(terminal);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(err.find("Stopped"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(scratch_ / "stdout"), "");
}

// A run killed outright (out of memory, power, kill -9) keeps every statistics line it had
// committed: each sample's line reaches the operating system as it is written.
TEST_F(CommandLine, AKilledSimulationKeepsEveryCommittedStatisticsLine) {
    const fs::path folder = Empty("killed");
    std::ofstream(folder / "SParams.evn", std::ios::binary)
        << CrLf({"NODES 40", "BURN  100", "STEPS 20000", "SAMPL 1000000", "ATTRS 0", "EDGE:      -1.0",
                 "STARS:     -0.1", "PATHS:     ", "POLYS:     0.2"});
    std::ofstream(folder / "SStats.evn", std::ios::binary) << "";
    const pid_t child = Start(folder, {"--jobs", "1", "simulate", "--save", "stats"}, scratch_);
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

// The help names a number's kind, not TEXT.
TEST_F(CommandLine, TheHelpShowsNumbersAsNumbers) {
    const fs::path folder = Empty("help");
    const Outcome program = In(folder, {"--help"});
    EXPECT_NE(program.out.find("--seed UINT"), std::string::npos) << program.out;
    EXPECT_NE(program.out.find("--jobs INT"), std::string::npos) << program.out;
    const Outcome logReg = In(folder, {"logreg", "--help"});
    for (const char* option : {"--count INT", "--star-stop INT=0", "--nested-star-stop INT=0", "--jobs INT"})
        EXPECT_NE(logReg.out.find(option), std::string::npos) << option << "\n" << logReg.out;
    const Outcome simulate = In(folder, {"simulate", "--help"});
    EXPECT_NE(simulate.out.find("--chains INT=1"), std::string::npos) << simulate.out;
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
    EXPECT_NE(without.err.find("vellamy: SCountNet.evn: File not found"), std::string::npos) << without.err;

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
    EXPECT_TRUE(lines[1][6].starts_with("error: none.evn: File not found: looked for in /"))
        << "worded as standard error words it: " << lines[1][6];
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
        // Standard error opens with "seed: N" on a line of its own; what follows (a warning that
        // some seeds draw, such as a chain that never moved) must come again with the same seed.
        const std::string prefix = "seed: ";
        const std::size_t lineEnd = run.err.find('\n');
        ASSERT_TRUE(run.err.starts_with(prefix) && lineEnd != std::string::npos) << run.err;
        const std::string seed = run.err.substr(prefix.size(), lineEnd - prefix.size());
        ASSERT_TRUE(!seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos) << run.err;
        EXPECT_LT(std::stoull(seed), 86'400'000u) << "a millisecond of the day";
        EXPECT_EQ(Done(repeated, args, seed).err, run.err);
    }
    EXPECT_EQ(Contents(repeated), Contents(clocked));
}

// What a user sees of a run: the seed before the run starts (a run that never ends can be
// repeated), a done line on standard output from every task, the program's options after the
// task as before it, and a warning for an attribute file written for more nodes.
TEST_F(CommandLine, EveryRunSaysItsSeedFirstAndItsEndLast) {
    const fs::path folder = Examples("said");
    const Outcome failed = In(folder, {"--seed", "9", "simulate", "--param", "none.evn"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.starts_with("seed: 9\nvellamy: none.evn: File not found: looked for in " + folder.string() +
                                       "\n"))
        << failed.err;

    const Outcome after = In(folder, {"simulate", "--param", "SSmall.evn", "--seed", "4", "-C", folder.string()});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.err, "seed: 4\n") << "--seed and -C after the task";
    const fs::path before = Examples("before");
    Done(before, {"simulate", "--param", "SSmall.evn"}, "4");
    EXPECT_EQ(ReadFile(folder / "SStats.evn"), ReadFile(before / "SStats.evn"));

    const struct {
        std::vector<std::string> args;
        std::string done;
    } tasks[] = {
        {{"logreg", "--count", "2"}, "LogReg done in "},
        {{"cnet", "--start", "single"}, "CNet done in "},
        {{"infect", "--units", "1-1", "--sequences", "none"}, "Infect/Evolve done in "},
        {{"export", "SNet1.txt", "--to", "pajek"}, "Export done in "},
    };
    for (const auto& task : tasks) {
        const Outcome run = Done(folder, task.args, "4");
        EXPECT_TRUE(run.out.starts_with(task.done) && run.out.find(" seconds: ") != std::string::npos) << run.out;
    }

    std::string longer = "ATTS: 1\r\n";
    for (int v = 1; v <= 80; ++v) longer += "0\r\n";
    std::ofstream(folder / "long-att.txt", std::ios::binary) << longer;
    std::ofstream(folder / "SAtt.evn", std::ios::binary)
        << CrLf({"NODES 12", "BURN  50", "STEPS 5", "SAMPL 2", "ATTRS 1", "EDGE:      -1.0", "STARS:     ", "PATHS:     ",
                 "POLYS:     ", "ADYAD:     0 0", "ASTAR:     0 0 0 0 0", "ATRI:      0 0 0"});
    const Outcome warned = Done(folder, {"simulate", "--param", "SAtt.evn", "--att", "long-att.txt"}, "4");
    EXPECT_NE(warned.err.find("vellamy: warning: long-att.txt holds 80 node lines; the network has 12 nodes"),
              std::string::npos)
        << warned.err;
}

// `diag` prints for any run the table the simulation wrote to "SDiag.txt" for its own lines.
TEST_F(CommandLine, DiagPrintsTheChainDiagnosticsOfAnyRun) {
    const fs::path folder = Examples("diag");
    Done(folder, kPipeline[0], "11");
    const std::string firstRun = ReadFile(folder / "SDiag.txt");
    fs::copy_file(folder / "STerms.txt", folder / "first-terms.txt");
    Done(folder, kPipeline[0], "12");
    const std::string secondRun = ReadFile(folder / "SDiag.txt");
    auto lf = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    EXPECT_NE(firstRun.find(" chain diagnostics of SStats.evn lines 1-3\r\n"), std::string::npos) << firstRun;
    EXPECT_NE(secondRun.find(" chain diagnostics of SStats.evn lines 4-6\r\n"), std::string::npos) << secondRun;
    EXPECT_EQ(Done(folder, {"diag", "SStats.evn", "--from", "4"}).out, lf(secondRun));
    // By default the last simulation's lines alone, as SDiag.txt names them, and it says so.
    const Outcome last = Done(folder, {"diag"});
    EXPECT_EQ(last.out, lf(secondRun));
    EXPECT_EQ(last.err, "vellamy: lines 4-6 of SStats.evn, the last simulation's (as SDiag.txt names them); --from "
                        "LINE chooses others\n");
    // The first run's lines alone give its table back.
    const std::string stats = ReadFile(folder / "SStats.evn");
    std::size_t third = 0;
    for (int line = 0; line < 3; ++line) third = stats.find('\n', third) + 1;
    std::ofstream(folder / "first.evn", std::ios::binary) << stats.substr(0, third);
    std::string expected = lf(firstRun);
    expected.replace(expected.find("SStats.evn"), 10, "first.evn");
    EXPECT_EQ(Done(folder, {"diag", "first.evn", "--terms", "first-terms.txt"}).out, expected);
    EXPECT_EQ(Done(folder, {"diag", "first.evn"}).out.find(" edge "), std::string::npos) << "no terms of its run";
    // Two chains of three samples each.
    const std::string chains = Done(folder, {"diag", "--from", "1", "--chains", "2"}).out;
    EXPECT_NE(chains.find("lines 1-6\n"), std::string::npos) << chains;
    EXPECT_NE(chains.find("\n1 ties 3 "), std::string::npos) << chains;
    EXPECT_NE(chains.find("\n2 poly3 3 "), std::string::npos) << chains;
    EXPECT_EQ(chains.find(" edge "), std::string::npos) << "the terms hold the last run's samples only";
    // A simulation of two chains writes a block for each.
    Done(folder, {"simulate", "--param", "SSmall.evn", "--star-stop", "3", "--path-stop", "3", "--poly-stop", "3",
                  "--chains", "2"},
         "13");
    const std::string twoChains = ReadFile(folder / "SDiag.txt");
    EXPECT_NE(twoChains.find("lines 7-9\r\n"), std::string::npos) << twoChains;
    EXPECT_NE(twoChains.find("\r\n1 poly3 2 "), std::string::npos) << twoChains;
    EXPECT_NE(twoChains.find("\r\n2 ties 1 "), std::string::npos) << twoChains;
    EXPECT_EQ(Done(folder, {"diag"}).out, lf(twoChains)) << "the last simulation's chains too";
    // A run stopped after it leaves SDiag.txt and its lines are no part of the last simulation's.
    std::ofstream(folder / "SStats.evn", std::ios::binary | std::ios::app) << "5 /1 2 / 3 / 4 \r\n";
    EXPECT_EQ(Done(folder, {"diag"}).out, lf(twoChains));
    EXPECT_EQ(In(folder, {"diag", "--from", "0"}).status, 2);
    EXPECT_EQ(In(folder, {"diag", "none.evn"}).status, 1);
}

#ifdef VELLAMY_WITH_WINDOW
// What an SVG drawing of charts holds, read by an XML reader: whether it is well formed, and
// its series. Qt draws each series of a chart under its own transform: a line as segments in
// the line colour, a histogram as one path filled in the bar colour, a marker as a circle.
struct SvgSeries {
    bool wellFormed = false;
    QString root;
    std::set<QString> lines, bars;
    int markers = 0;
    std::size_t Series() const { return lines.size() + bars.size() + (markers > 0 ? 1 : 0); }
};

SvgSeries ReadSvg(const fs::path& path) {
    SvgSeries svg;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return svg;
    QXmlStreamReader xml(&file);
    std::vector<QXmlStreamAttributes> groups;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (svg.root.isEmpty()) svg.root = xml.name().toString();
            const QXmlStreamAttributes group = groups.empty() ? QXmlStreamAttributes() : groups.back();
            const QString transform = group.value("transform").toString();
            if (xml.name() == u"polyline" && group.value("stroke") == QLatin1String(plots::kLineColour))
                svg.lines.insert(transform);
            if (xml.name() == u"path" && group.value("fill") == QLatin1String(plots::kBarColour))
                svg.bars.insert(transform);
            if (xml.name() == u"circle" && group.value("fill") == QLatin1String(plots::kMarkerColour)) ++svg.markers;
            groups.push_back(xml.name() == u"g" ? xml.attributes() : group);
        } else if (xml.isEndElement()) {
            groups.pop_back();
        }
    }
    svg.wellFormed = !xml.hasError();
    return svg;
}

TEST_F(CommandLine, PlotDrawsTheResultsWindowsChartsAsAWellFormedSvgWithoutADisplay) {
    const fs::path folder = Examples("plot");
    for (const auto& args : kPipeline) Done(folder, args, "3");
    // No display: the command sets its own platform.
    struct Case {
        std::vector<std::string> args;
        std::size_t series;
        int markers;
    };
    const Case cases[] = {
        // ties, star2, star3, path3, poly3: a trace and a histogram each.
        {{"plot", "stats", "SStats.evn", "-o", "stats.svg"}, 10, 0},
        // The batch histogram, and the infected count of each of the 10 x 20 runs.
        {{"plot", "distances", "PWDist1.txt", "PWDist2.txt", "PWDist3.txt", "PWDist4.txt", "PWDist5.txt",
          "PWDist6.txt", "PWDist7.txt", "PWDist8.txt", "PWDist9.txt", "PWDist10.txt", "-o", "distances.svg"},
         2, 200},
        {{"plot", "ties", "CNet1.txt", "CNet2.txt", "-o", "ties.svg"}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args{"-C", folder.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        unsetenv("DISPLAY");
        // Without XDG_RUNTIME_DIR too, as under cron or sudo: Qt's notice of the folder it chose is no result.
        const Outcome run = Vellamy(Empty("cwd"), args, scratch_, {"XDG_RUNTIME_DIR"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with("Plot done in ")) << run.out;
        const SvgSeries svg = ReadSvg(folder / c.args.back());
        EXPECT_TRUE(svg.wellFormed);
        EXPECT_EQ(svg.root, "svg");
        EXPECT_EQ(svg.Series(), c.series);
        EXPECT_EQ(svg.markers, c.markers);
    }

    // Two runs of other stop sizes in one file: the first line of one run is asked for.
    Done(folder, {"simulate", "--param", "SSmall.evn"}, "3");
    const Outcome mixed = In(folder, {"plot", "stats", "SStats.evn", "-o", "mixed.svg"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.err.find("another layout"), std::string::npos) << mixed.err;
    EXPECT_FALSE(fs::exists(folder / "mixed.svg"));
    EXPECT_EQ(Done(folder, {"plot", "stats", "SStats.evn", "--from", "4", "-o", "last.svg"}).status, 0);
    EXPECT_EQ(ReadSvg(folder / "last.svg").Series(), 2u) << "ties alone";
    EXPECT_EQ(In(folder, {"plot", "stats", "SStats.evn"}).status, 2) << "no -o";
}

// A goodness of fit's four charts: a band each, and a marker per observed value.
TEST_F(CommandLine, PlotGofDrawsTheBandsAndTheObservedValuesOfSGofAndRefusesAnyOtherFile) {
    const fs::path folder = Examples("plot-gof");
    const std::string header = "statistic value observed mean q2.5 q97.5 p-value";
    std::ofstream(folder / "SGof.txt", std::ios::binary)
        << CrLf({header, "# net.txt: 100 networks simulated", "# distances: from every node, each pair of nodes once",
                 "degree 0 2 1.5 0 4 1", "degree 1 4 4.5 2 6 0.9", "esp 0 4 4.5 2 6 0.9", "distance 1 4 4.5 2 6 0.9",
                 "distance 2 1 2 0 5 1", "distance unreachable 10 9 6 12 0.8", "model edge 4 4.5 2 6 0.9",
                 "model triangle 0 0.5 0 2 1"});
    unsetenv("DISPLAY");
    const Outcome run = Done(folder, {"plot", "gof", "SGof.txt", "-o", "gof.svg"});
    EXPECT_TRUE(run.out.starts_with("Plot done in ")) << run.out;
    const SvgSeries svg = ReadSvg(folder / "gof.svg");
    EXPECT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.bars.size(), 4u) << "degree, shared partners, distance, model";
    EXPECT_EQ(svg.markers, 8);

    std::ofstream(folder / "Empty.txt", std::ios::binary) << CrLf({header, "# nothing simulated"});
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"SParams.evn"}, "vellamy: SParams.evn, line 1: The first line is not the header of a goodness of fit"},
        {{"Empty.txt"}, "vellamy: Empty.txt: The file holds no goodness-of-fit row"},
        {{"SGof.txt", "SGof.txt"}, "vellamy: plot gof takes one goodness-of-fit file"},
    };
    for (const auto& [files, err] : refused) {
        std::vector<std::string> args{"-C", folder.string(), "plot", "gof"};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"-o", "refused.svg"});
        const Outcome refusal = In(Empty("cwd"), args);
        EXPECT_EQ(refusal.status, 1) << files[0];
        EXPECT_TRUE(refusal.err.starts_with(err)) << refusal.err;
        EXPECT_FALSE(fs::exists(folder / "refused.svg"));
    }
}
#endif

// What a kill leaves and who may write: files whole or as they were, locks, signals, links.

// The visible files of a folder (hidden ones are the lock, task records and temporaries).
std::map<std::string, std::string> VisibleContents(const fs::path& folder) {
    auto files = Contents(folder);
    for (auto it = files.begin(); it != files.end();) it = it->first[0] == '.' ? files.erase(it) : std::next(it);
    return files;
}

// Waits up to 20 s for `child`; its exit status, or -signal when a signal ended it.
int WaitFor(pid_t child) {
    int status = 0;
    for (int waited = 0; waited < 4000; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        usleep(5'000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1000;
}

// Each task of the pipeline (fit and gof too) killed (as kill -9) after its k-th byte, for k over the length of
// all it writes: every file is the earlier one, the new one or absent as before, never a
// part, and the statistics file is the earlier one plus whole new lines. A run after the kill
// completes as if none had happened, and leaves no temporary behind.
TEST_F(CommandLine, AKillAtAnyByteLeavesEveryFileWholeOrAsItWas) {
    const std::vector<std::vector<std::string>> tasks = {
        {"--seed", "3", "simulate", "--param", "SSmall.evn", "--save", "nets", "--star-stop", "3", "--path-stop", "3"},
        {"--seed", "3", "logreg", "--count", "3", "--star-stop", "2"},
        {"mple", "--count", "3", "--from", "logreg", "--star-stop", "2"},
        {"--seed", "3", "cnet", "--start", "single", "--param", "CSmall.evn"},
        {"--seed", "3", "infect", "--param", "ISmall.evn"},
        {"--seed", "3", "fit", "--count", "3", "--terms", "edge,triangle", "--sample-size", "64", "--max-iterations",
         "3"},
        {"--seed", "3", "gof", "--network", "1", "--networks", "20"},
    };
    const fs::path base = Examples("kill-base");
    std::ofstream(base / "CSmall.evn", std::ios::binary)
        << CrLf({"Nodes:60", "Nets: 3", "Attrs:0", "EndT: 20", "Rate: 20", "Edge:      -2.4", "Stars:     -0.08",
                 "Paths:     ", "Polys:     0.5"});
    std::ofstream(base / "ISmall.evn", std::ios::binary)
        << CrLf({"Nodes:60", "Nets: 3", "Reps: 4", "EndT: 20", "Rate: 0.05", "Host: 100", "Index:1"});
    std::ofstream(base / "SStats.evn", std::ios::binary) << "5 /3 / 1 / 0 \r\n";  // an earlier run's line
    for (const auto& task : tasks) {
        const auto before = VisibleContents(base);
        ASSERT_EQ(Vellamy(base, task, scratch_).status, 0) << task[task.size() > 2 ? 2 : 0];
        const auto after = VisibleContents(base);
        std::size_t total = 0;
        for (const auto& [name, text] : after)
            if (!before.count(name) || before.at(name) != text) total += text.size();
        ASSERT_GT(total, 0u);
        std::vector<std::size_t> points{0, 1, 2, total - 1, total};
        for (std::size_t i = 1; i < 16; ++i) points.push_back(total * i / 16 + i % 7);
        for (const std::size_t k : points) {
            SCOPED_TRACE(task[task.size() > 2 ? 2 : 0] + " killed after byte " + std::to_string(k) + " of " +
                         std::to_string(total));
            const fs::path folder = root_.Path() / "killed";
            fs::remove_all(folder);
            fs::create_directories(folder);
            for (const auto& [name, text] : before) std::ofstream(folder / name, std::ios::binary) << text;
            setenv("VELLAMY_TEST_KILL_AFTER_BYTES", std::to_string(k).c_str(), 1);
            const pid_t child = Start(folder, task, scratch_);
            unsetenv("VELLAMY_TEST_KILL_AFTER_BYTES");
            const int status = WaitFor(child);
            EXPECT_TRUE(status == -SIGKILL || (status == 0 && k >= total)) << status;
            const auto left = VisibleContents(folder);
            for (const auto& [name, text] : left) {
                const bool old = before.count(name) && before.at(name) == text;
                const bool fresh = after.count(name) && after.at(name) == text;
                if (name == "SStats.evn") {
                    // A line the kill tore is cut off by the next append (and refused by every reader).
                    const std::string& earlier = before.at(name);
                    EXPECT_EQ(text.compare(0, earlier.size(), earlier), 0);
                    EXPECT_EQ(after.at(name).compare(0, text.size(), text), 0) << "not a prefix of the run's lines";
                } else {
                    EXPECT_TRUE(old || fresh) << name << " is a part of a file";
                }
            }
            for (const auto& [name, text] : before) EXPECT_TRUE(left.count(name)) << name << " went missing";
            // The next run takes over: the same files, no temporary left.
            const std::string killedStats = left.count("SStats.evn") ? left.at("SStats.evn") : std::string();
            ASSERT_EQ(Vellamy(folder, task, scratch_).status, 0) << ReadFile(scratch_ / "stderr");
            if (!killedStats.empty() && after.at("SStats.evn") != before.at("SStats.evn")) {
                const std::string whole = killedStats.substr(0, killedStats.rfind('\n') + 1);
                EXPECT_EQ(ReadFile(folder / "SStats.evn"),
                          whole + after.at("SStats.evn").substr(before.at("SStats.evn").size()));
            }
            // (The statistics file has the killed run's lines too, which the diagnostics name.)
            auto done = VisibleContents(folder);
            auto expected = after;
            for (const char* name : {"SStats.evn", "SDiag.txt"}) done.erase(name), expected.erase(name);
            for (const auto& [name, text] : expected) EXPECT_TRUE(done.count(name) && done.at(name) == text) << name;
            EXPECT_EQ(done.size(), expected.size());
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
        }
    }
}

// A second task that would write a file a running one writes refuses at once, naming the
// file and the task; SIGTERM and SIGHUP stop the running one as Ctrl-C does, at its next step,
// with 128 + the signal, its files whole and its line in the run log.
TEST_F(CommandLine, ASecondWriterIsRefusedAndSigtermOrSighupStopsARun) {
    for (const auto& [signal, status] : {std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        const fs::path folder = Empty("busy" + std::to_string(signal));
        std::ofstream(folder / "SParams.evn", std::ios::binary)
            << CrLf({"NODES 40", "BURN  100", "STEPS 20000", "SAMPL 1000000", "ATTRS 0", "EDGE:      -1.0",
                     "STARS:     -0.1", "PATHS:     ", "POLYS:     0.2"});
        std::ofstream(folder / "SStats.evn", std::ios::binary) << "";
        const pid_t child = Start(folder, {"--jobs", "1", "simulate"}, scratch_);
        ASSERT_GT(child, 0);
        for (int waited = 0; waited < 600 && ReadFile(folder / "SStats.evn").empty(); ++waited) usleep(100'000);
        const fs::path other = Empty("other" + std::to_string(signal));
        const Outcome second = Vellamy(folder, {"simulate"}, other);
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(AfterSeed(second.err), "vellamy: SStats.evn is being written by another vellamy task (simulate, pid " +
                                  std::to_string(child) + ")\n");
        kill(child, signal);
        EXPECT_EQ(WaitFor(child), status);
        EXPECT_NE(ReadFile(scratch_ / "stderr").find("Stopped"), std::string::npos);
        const std::string text = ReadFile(folder / "SStats.evn");
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        const std::string log = ReadFile(folder / "vellamy-runs.log");
        EXPECT_NE(log.find("\tsimulate\t"), std::string::npos);
        EXPECT_EQ(log.substr(log.size() - 10), "\tstopped\r\n") << log;
        // Its locks went with it: the folder is free again.
        std::ofstream(folder / "SParams.evn", std::ios::binary) << kSmallModel;
        EXPECT_EQ(Vellamy(folder, {"simulate"}, other).status, 0) << ReadFile(other / "stderr");
    }
}

// Fit, gof and import lock their outputs as every task does: while one runs, a second writer
// of its file is refused, naming the file and the task. An import named as a file of the
// network family ("SNet3.txt") collides with a simulation that saves the family.
TEST_F(CommandLine, TwoFitsTwoGofsAndAnImportOverASimulationsNetworkRefuseTheSecondWriter) {
    struct LockCase {
        const char* name;
        std::vector<std::string> first;  // a long run, stopped at the end
        std::string busy;                // the first run holds its locks once a file of this name's start exists
        std::vector<std::string> second;
        std::string file;  // the one the refusal names
        std::string task;  // the first run's
    };
    const LockCase cases[] = {
        {"two fits",
         {"fit", "--net", "SNet.txt", "--terms", "edge,triangle", "--sample-size", "1000000", "--jobs", "1"},
         ".SFit.txt.part-",
         {"fit", "--net", "SNet.txt", "--terms", "edge"},
         "SFit.txt",
         "fit"},
        {"two gofs",
         {"gof", "--net", "SNet.txt", "--networks", "100000", "--jobs", "1"},
         ".SGof.txt.part-",
         {"gof", "--net", "SNet.txt", "--networks", "20"},
         "SGof.txt",
         "gof"},
        {"an import over a simulation's network",
         {"simulate", "--save", "nets", "--jobs", "1"},
         "SNet1.txt",
         {"import", "ties.edges", "--from", "edgelist", "-o", "SNet3.txt"},
         "SNet3.txt",
         "simulate"},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Examples(std::string("second-") + c.first[0]);
        std::ofstream(folder / "SParams.evn", std::ios::binary)
            << CrLf({"NODES 40", "BURN  100", "STEPS 20000", "SAMPL 1000000", "ATTRS 0", "EDGE:      -1.0",
                     "STARS:     -0.1", "PATHS:     ", "POLYS:     0.2"});
        std::ofstream(folder / "ties.edges", std::ios::binary) << "1 2\r\n2 3\r\n";
        // The estimate the goodness of fit starts from.
        Done(folder, {"fit", "--net", "SNet.txt", "--terms", "edge", "--sample-size", "64", "--max-iterations", "2"},
             "1");
        const pid_t child = Start(folder, c.first, scratch_);
        ASSERT_GT(child, 0);
        auto busy = [&] {
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().starts_with(c.busy)) return true;
            return false;
        };
        for (int waited = 0; waited < 600 && !busy(); ++waited) usleep(100'000);
        ASSERT_TRUE(busy()) << ReadFile(scratch_ / "stderr");
        auto text = [&] { return fs::exists(folder / c.file) ? ReadFile(folder / c.file) : std::string("absent"); };
        const std::string before = text();
        const fs::path other = Empty(std::string("other-") + c.first[0]);
        const Outcome second = Vellamy(folder, c.second, other);
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(AfterSeed(second.err), "vellamy: " + c.file + " is being written by another vellamy task (" + c.task +
                                             ", pid " + std::to_string(child) + ")\n");
        if (c.task != "simulate") {
            EXPECT_EQ(text(), before) << "the refused run wrote";
        }
        kill(child, SIGTERM);
        EXPECT_EQ(WaitFor(child), 143);
        // Free again once the first is gone.
        EXPECT_EQ(Vellamy(folder, c.second, other).status, 0) << ReadFile(other / "stderr");
    }
}

// Outputs never follow a symbolic link: a whole file's link is replaced, an appended file's
// refused, the run log's left alone (a warning); the links' targets stay as they were. Inputs
// must be regular files: a pipe or a device is refused at once, not waited on or read forever.
TEST_F(CommandLine, NoOutputThroughALinkAndNoInputThatIsNotARegularFile) {
    const fs::path folder = Empty("links"), outside = Empty("outside");
    std::ofstream(folder / "SParams.evn", std::ios::binary) << kSmallModel;
    for (const char* name : {"net", "stats", "log"}) std::ofstream(outside / name, std::ios::binary) << "precious\r\n";
    fs::create_symlink(outside / "net", folder / "SNet1.txt");
    fs::create_symlink(outside / "stats", folder / "SStats.evn");
    fs::create_symlink(outside / "log", folder / "vellamy-runs.log");
    Outcome run = Vellamy(folder, {"simulate", "--save", "nets"}, scratch_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("vellamy: SStats.evn: The output is a symbolic link, and links are never followed\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("vellamy: warning: The run log vellamy-runs.log could not be written"), std::string::npos);
    fs::remove(folder / "SStats.evn");
    std::ofstream(folder / "SStats.evn", std::ios::binary) << "";
    EXPECT_EQ(Vellamy(folder, {"simulate", "--save", "nets"}, scratch_).status, 0);
    EXPECT_FALSE(fs::is_symlink(folder / "SNet1.txt"));
    EXPECT_EQ(ReadFile(folder / "SNet1.txt").substr(0, 9), "NONODE 12");
    for (const char* name : {"net", "stats", "log"}) EXPECT_EQ(ReadFile(outside / name), "precious\r\n") << name;

    fs::remove(folder / "SParams.evn");
    fs::remove(folder / "vellamy-runs.log");
    ASSERT_EQ(mkfifo((folder / "SParams.evn").c_str(), 0600), 0);
    const pid_t child = Start(folder, {"simulate"}, scratch_);
    EXPECT_EQ(WaitFor(child), 1) << "a pipe was waited on";
    EXPECT_EQ(AfterSeed(ReadFile(scratch_ / "stderr")), "vellamy: SParams.evn: The file is not a regular file\n");
    run = Vellamy(folder, {"count", "/dev/zero"}, scratch_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellamy: /dev/zero: The file is not a regular file\n");
    const pid_t import = Start(folder, {"import", "SParams.evn", "--from", "edgelist", "-o", "piped.txt"}, scratch_);
    EXPECT_EQ(WaitFor(import), 1) << "a pipe was waited on";
    EXPECT_EQ(ReadFile(scratch_ / "stderr"), "vellamy: SParams.evn: The file is not a regular file\n");
    run = Vellamy(folder, {"import", "/dev/zero", "--from", "graphml", "-o", "zero.txt"}, scratch_);
    EXPECT_EQ(run.err, "vellamy: /dev/zero: The file is not a regular file\n");
}

// Refusals instead of misreads, through the program: each with its message.
TEST_F(CommandLine, MisreadsAreRefused) {
    const fs::path folder = Examples("refusals");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    std::ofstream(folder / "SInf.evn", std::ios::binary)
        << CrLf({"NODES 12", "BURN  700", "STEPS 50", "SAMPL 3", "ATTRS 0", "EDGE:      1e400", "STARS:     ",
                 "PATHS:     ", "POLYS:     "});
    std::ofstream(folder / "SNetCut.txt", std::ios::binary) << "NONO\r\n1 2\r\n";
    std::ofstream(folder / "Headless.txt", std::ios::binary) << "1 2\r\n2 3\r\n";
    std::ofstream(folder / "Garbage.txt", std::ios::binary) << "\xff\xfe\x01junk\x7f\x90!";
    std::ofstream(folder / "SFitLike.txt", std::ios::binary)
        << CrLf({"network edge se:edge mcse:edge iterations outcome", "1 -1 0.1 0.1 3 converged"});
    std::ofstream(folder / "SOne.txt", std::ios::binary) << CrLf({"NONODE 1", ""});
    fs::create_directory(folder / "SFitFolder");
    for (const Case& c : std::vector<Case>{
             {{"simulate", "--param", "SInf.evn"},
              "vellamy: SInf.evn, line 6: The parameter is beyond the largest real (about 1.8e308)\n"},
             {{"count", "SNetCut.txt"}, "vellamy: SNetCut.txt, line 1: The first line is shorter than its label \"NONODE\" of 6 characters\n"},
             {{"export", "SNet.txt", "--to", "edgelist", "-o", "SNet.txt"},
              "vellamy: SNet.txt: The output SNet.txt is the input SNet.txt: choose another with -o\n"},
             {{"mple", "--count", "1", "--star-stop", "1000000000"},
              "vellamy: The stop size 1000000000 is above the largest node count 1000000\n"},
             {{"diag", "--from", "99999"}, "vellamy: SStats.evn: The file holds no statistics line from line 99999 on\n"},
             {{"plot", "stats", "SStats.evn", "-o", "SStats.evn"},
              "vellamy: SStats.evn: The output SStats.evn is the input SStats.evn: choose another with -o\n"},
             {{"cnet", "--single-file", "Headless.txt"},
              "vellamy: Headless.txt, line 1: The first line is shorter than its label \"NONODE\" of 6 characters\n"},
             {{"cnet", "--single-file", "Garbage.txt"},
              "vellamy: Garbage.txt, line 1: The file is not a network file (its first line is "
              "'\xff\xfe\x01junk\x7f\x90!', not \"NONODE\" and the node count)\n"},
             {{"fit", "--net", "SFitLike.txt"},
              "vellamy: SFitLike.txt, line 1: The file is not a network file (its first line is 'network edge se:edge "
              "mcse:edge iterations outcome', not \"NONODE\" and the node count)\n"},
             {{"gof", "--net", "SNet.txt", "--fit", "SFitFolder"}, "vellamy: SFitFolder: The name is a folder, not a file\n"},
         }) {
        const std::string before = ReadFile(folder / "SStats.evn");
        const Outcome run = Vellamy(folder, c.args, scratch_);
        EXPECT_EQ(run.status, 1) << c.args[0];
        // The error first: the warnings (a short burn-in of the model refused) only qualify it.
        const std::string err = AfterSeed(run.err);
        EXPECT_EQ(err.substr(0, c.error.size()), c.error) << err;
        EXPECT_EQ(ReadFile(folder / "SStats.evn"), before) << "an input replaced";
    }
    const Outcome one = Vellamy(folder, {"fit", "--net", "SOne.txt"}, scratch_);
    EXPECT_NE(one.err.find("SOne.txt: The maximum-likelihood estimate does not exist: a network of one node has no dyad"),
              std::string::npos)
        << one.err;
    // A start file given is the start file used; with --start consec it is a contradiction.
    EXPECT_EQ(Vellamy(folder, {"cnet", "--start", "consec", "--single-file", "SNet.txt"}, scratch_).status, 2);
    const Outcome single = Vellamy(folder, {"--seed", "1", "cnet", "--single-file", "Missing.txt"}, scratch_);
    EXPECT_EQ(single.status, 1);
    EXPECT_EQ(single.err, "seed: 1\nvellamy: Missing.txt: File not found: looked for in " + folder.string() + "\n");
}

}  // namespace
}  // namespace vellamy

#include "CommandLine.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "random/Random.h"
#include "progress/Progress.h"
#include "progress/ProgressText.h"
#include "tasks/TaskMessage.h"

namespace vellamy {
namespace {

std::atomic<Progress*> gRunning{nullptr};
std::atomic<int> gStopSignal{0};

// Ctrl-C, SIGTERM (kill, timeout, Slurm at a time limit or scancel) and SIGHUP (a closed
// terminal) all stop the task at its next step, so that its files are left whole.
extern "C" void OnStopSignal(int signal) {
    gStopSignal = signal;
    if (Progress* progress = gRunning.load()) progress->RequestStop();
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void CatchStopSignals(bool on) {
    struct sigaction action {};
    action.sa_handler = on ? OnStopSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

// Prints the fraction done on standard error, a few times a second, while the task runs.
class TerminalProgress {
public:
    explicit TerminalProgress(const Progress& progress) : progress_(progress) {
        if (!isatty(STDERR_FILENO)) return;
        printer_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            const auto start = std::chrono::steady_clock::now();
            std::size_t shown = 0;
            while (!done_) {
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                const std::string text = ProgressText(progress_.Fraction(), elapsed.count());
                // Blanks over the tail of a longer line shown before.
                std::fprintf(stderr, "\r%s%*s", text.c_str(), static_cast<int>(shown > text.size() ? shown - text.size() : 0), "");
                std::fflush(stderr);
                shown = text.size();
                wake_.wait_for(lock, std::chrono::milliseconds(250));
            }
            std::fprintf(stderr, "\r%*s\r", static_cast<int>(shown), "");
        });
    }
    ~TerminalProgress() {
        if (!printer_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        printer_.join();
    }

private:
    const Progress& progress_;
    std::thread printer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
};

// The text of a field, or the message of its FieldError; the text is put back in plain decimal
// so that CLI11's own conversion (which would also take "-1" for an unsigned, or "010" as octal)
// sees only what the field's conversion accepted.
template <class Convert>
CLI::Validator FieldValidator(Convert convert) {
    return CLI::Validator(
        [convert](std::string& text) {
            try {
                text = std::to_string(convert(text));
                return std::string();
            } catch (const FieldError& error) {
                return error.Message();
            }
        },
        "");
}

// No task was parsed: the first word that is not an option names a task that does not exist,
// or there is none. Either way the user needs the list of tasks.
int NoTaskGiven(CLI::App& app) {
    std::string unknown;
    for (const std::string& word : app.remaining())
        if (!word.empty() && word[0] != '-') {
            unknown = word;
            break;
        }
    std::string tasks;
    for (const CLI::App* task : app.get_subcommands({})) tasks += (tasks.empty() ? "" : ", ") + task->get_name();
    if (unknown.empty())
        std::cerr << "vellamy: No task given. The tasks: " << tasks << "\n";
    else
        std::cerr << "vellamy: Unknown task '" << unknown << "'. The tasks: " << tasks << "\n";
    std::cerr << "Run with --help for more information.\n";
    return 2;
}

}  // namespace

CLI::Validator IntegerField() { return FieldValidator(ConvertIntegerField); }

CLI::Validator StopSizeField() {
    return CLI::Validator(
        [](std::string& text) {
            try {
                const std::int32_t value = ConvertIntegerField(text);
                if (value < 0) return "'" + text + "' is no stop size: a stop size is 0 or more";
                text = std::to_string(value);
                return std::string();
            } catch (const FieldError& error) {
                return error.Message();
            }
        },
        "");
}

CLI::Validator CountField(std::int32_t least, std::int32_t most, const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) {
            try {
                const std::int32_t value = ConvertIntegerField(text);
                if (value < least || value > most)
                    return "'" + text + "' is not a number of " + what + " in " + std::to_string(least) + ".." +
                           std::to_string(most);
                text = std::to_string(value);
                return std::string();
            } catch (const FieldError& error) {
                return error.Message();
            }
        },
        "");
}

void AddStopSizeOption(CLI::App& command, const std::string& name, std::int32_t& size, const std::string& help,
                       const CLI::Validator& field) {
    command.add_option(name, size, help)->transform(field)->capture_default_str();
}

void AddJobsOption(CLI::App& command, std::optional<std::int32_t>& jobs) {
    command
        .add_option_function<std::int32_t>(
            "--jobs", [&jobs](const std::int32_t& value) { jobs = value; },
            "Workers, each with one network (or run, or chain); 1 runs in the task's own thread. "
            "Default: every core (" + std::to_string(DefaultJobs()) + ")")
        ->transform(CountField(1, kMaxJobs, "workers"));
}

void AddUnitsOption(CLI::App& command, std::optional<UnitRange>& units) {
    command
        .add_option_function<std::string>(
            "--units",
            [&units](const std::string& text) {
                const auto dash = text.find('-');
                units = UnitRange{ConvertIntegerField(text.substr(0, dash)), ConvertIntegerField(text.substr(dash + 1))};
            },
            "Only networks A..B, with the draws they have in a whole run (A-B, 1 <= A <= B)")
        ->check(CLI::Validator(
            [](std::string& text) {
                const auto dash = text.find('-');
                const std::string bad = "'" + text + "' is not a range A-B of networks with 1 <= A <= B";
                if (dash == std::string::npos) return bad;
                try {
                    const std::int32_t first = ConvertIntegerField(text.substr(0, dash));
                    const std::int32_t last = ConvertIntegerField(text.substr(dash + 1));
                    if (first < 1 || last < first) return bad;
                } catch (const FieldError&) {
                    return bad;
                }
                return std::string();
            },
            "A-B"));
}

int RunCliTask(const GlobalOptions& options, const std::optional<TaskQuestion>& question, bool draws,
               const CliTask& task, const CliShow& show) {
    if (question)
        for (const std::string& fact : question->Facts) std::cerr << "vellamy: " << fact << "\n";
    const std::uint64_t seed = options.seed ? *options.seed : ClockSeed();
    if (draws) std::cerr << "seed: " << seed << "\n" << std::flush;
    TaskResult result;
    // After the error, if any: the error is what stopped the task, the warnings only qualify it.
    const auto warn = [&result] {
        for (const std::string& warning : result.Warnings) std::cerr << "vellamy: warning: " << warning << "\n";
    };
    try {
        {
            Progress progress;
            gRunning = &progress;
            CatchStopSignals(true);
            struct Reset {
                ~Reset() {
                    gRunning = nullptr;
                    CatchStopSignals(false);
                }
            } reset;
            TerminalProgress printer(progress);
            task(seed, progress, result);
        }
        warn();
        if (show) show(result);
        return 0;
    } catch (const TaskStopped&) {
        // As a shell reports a program ended by the signal (130 for Ctrl-C, 143 SIGTERM, 129
        // SIGHUP), so that scripts stop too.
        std::cerr << "Stopped\n";
        warn();
        const int signal = gStopSignal.load();
        return signal > 0 ? 128 + signal : kExitInterrupted;
    } catch (const VellamyError& error) {
        std::cerr << "vellamy: " << error.OneLineText() << "\n";
        warn();
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "vellamy: " << error.what() << "\n";
        warn();
        return 1;
    }
}

int RunCliCommand(const GlobalOptions& options, const RunLogEntry& log, const std::function<void(TaskResult&)>& run,
                  const CliShow& show) {
    return RunCliTask(
        options, std::nullopt, log.Draws,
        [&](std::uint64_t, Progress&, TaskResult& result) { RunLogged(options.Folder(), log, run, result); }, show);
}

CliShow DoneLine(const std::string& task) {
    return [task](const TaskResult& result) { std::cout << TaskDoneMessage(task, result) << "\n" << std::flush; };
}

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Vellamy: ERGM simulation, pseudo-likelihood files, network evolution and infection runs.\n"
                 "Without a task, opens the window.",
                 "vellamy"};
    app.set_version_flag("--version", std::string("vellamy ") + VELLAMY_VERSION);
    GlobalOptions options;
    app.add_option("-C", options.folder, "Working folder: every file name is resolved against it")
        ->check(CLI::ExistingDirectory);
    app.add_option_function<std::uint64_t>(
           "--seed", [&options](const std::uint64_t& seed) { options.seed = seed; },
           "Seed of the random generator, 0..18446744073709551615; without it one from the clock "
           "(printed as \"seed: N\")")
        ->transform(FieldValidator(ConvertSeedField));
    AddJobsOption(app, options.jobs);
    app.require_subcommand(1);
    // `vellamy simulate --seed 3` means what `vellamy --seed 3 simulate` does: an option of the
    // program given after the task falls through to the program (a task's own --jobs wins).
    app.fallthrough();
    int exitStatus = 0;
    AddTaskCommands(app, options, exitStatus);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& success) {
        return app.exit(success);
    } catch (const CLI::ParseError& error) {
        if (app.get_subcommands().empty()) return NoTaskGiven(app);
        app.exit(error);
        return 2;
    }
    return exitStatus;
}

}  // namespace vellamy

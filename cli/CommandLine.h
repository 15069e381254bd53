#pragma once
// `vellamy [-C DIR] [--seed N] TASK ...`: the tasks without a window.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace vellamy {
class Progress;

// Options every task shares.
struct GlobalOptions {
    std::string folder = ".";  // -C DIR: the working folder
    std::string seedText;      // --seed N, converted like an integer field
    std::filesystem::path Folder() const { return folder; }
};

// Runs one task: seeds the generator, shows progress on standard error when it is a terminal,
// turns Ctrl-C into a stop, prints errors. Returns the exit status (0 done, 1 error).
int RunCliTask(const GlobalOptions& options, const std::function<void(Progress&)>& task);

// Adds the subcommand of every task (Commands.cpp); a subcommand's callback sets the exit status.
void AddTaskCommands(CLI::App& app, GlobalOptions& options, int& exitStatus);

// Parses and runs; returns the exit status (2 for a usage error).
int RunCommandLine(int argc, char** argv);

}  // namespace vellamy

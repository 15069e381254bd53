// `vellamy count`: "Count stats in", the statistics line of one network file.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/CountStatsTask.h"

namespace vellamy {

void AddCountCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<CountStatsInputs>();
    CLI::App* command = app.add_subcommand(
        "count", "Count the ties, stars, paths and polys of a network file; prints a line as in SStats.evn");
    command->add_option("FILE", inputs->FileName, "Network file")->capture_default_str();
    AddStopSizeOptions(*command, *inputs, "counted", StopSizeField());
    command->callback([&options, &exitStatus, inputs] {
        inputs->Folder = options.Folder();
        exitStatus = RunCliTask(options, *inputs,
                                [](const TaskResult& result) { std::cout << result.Line << "\n" << std::flush; });
    });
}

}  // namespace vellamy

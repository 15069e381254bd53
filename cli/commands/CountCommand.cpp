// `vellamy count`: "Count stats in", the statistics line of one network file, or the values of
// a list of terms.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/CountStatsTask.h"

namespace vellamy {

// Registers count. FILE, the three stop sizes, --terms and --att fill one shared CountStatsInputs,
// and the callback adds the working folder to it and runs the task.
void AddCountCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<CountStatsInputs>();
    CLI::App* command = app.add_subcommand(
        "count", "Count the ties, stars, paths and polys of a network file; prints a line as in SStats.evn");
    command->add_option("FILE", inputs->FileName, "Network file")->capture_default_str();
    // `use` finishes each help text, as in "Largest star size counted"; StopSizeField accepts
    // whole numbers of 0 or more.
    AddStopSizeOptions(*command, *inputs, "counted", StopSizeField());
    command->add_option("--terms", inputs->Terms,
                        "Print these terms' values instead, a line each: comma-separated names as mple --terms "
                        "takes them (edge, star2, triangle, att1:mixed-dyad, gwesp:0.25, degree:2, nodematch:att1 ...)");
    command->add_option("--att", inputs->AttFile, "Attribute file, for the attribute terms of --terms");
    command->callback([&options, &exitStatus, inputs] {
        inputs->Folder = options.Folder();
        // No DoneLine here: standard output gets only the result's Line, followed by a newline and
        // flushed.
        exitStatus = RunCliTask(options, *inputs,
                                [](const TaskResult& result) { std::cout << result.Line << "\n" << std::flush; });
    });
}

}  // namespace vellamy

// `vellamy diag`: the chain diagnostics of any run's lines of a statistics file, as the
// simulation writes them to "SDiag.txt" for its own.
#include <CLI/CLI.hpp>
#include <iostream>
#include <limits>
#include <memory>

#include "CommandLine.h"
#include "tasks/RunLog.h"
#include "commands/Commands.h"
#include "io/WorkingFolder.h"
#include "results/ChainDiagnostics.h"

namespace vellamy {

void AddDiagCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    struct Inputs {
        std::string File = "SStats.evn";
        std::int32_t From = 1, Chains = 1;
    };
    auto inputs = std::make_shared<Inputs>();
    CLI::App* command = app.add_subcommand(
        "diag", "Chain diagnostics of a statistics file's lines: mean, sd, lag-1 autocorrelation, effective "
                "sample size, Geweke z");
    command->add_option("FILE", inputs->File, "Statistics file")->capture_default_str();
    command->add_option("--from", inputs->From, "First line of the run (every later line must have its layout)")
        ->transform(CountField(1, std::numeric_limits<std::int32_t>::max(), "lines"))
        ->capture_default_str();
    command->add_option("--chains", inputs->Chains, "Chains the run's samples were split over, chain 1 first")
        ->transform(CountField(1, std::numeric_limits<std::int32_t>::max(), "chains"))
        ->capture_default_str();
    command->callback([&options, &exitStatus, inputs] {
        exitStatus = RunCliCommand(
            options,
            RunLogEntry{"diag", false, {}, "file=" + inputs->File + " from=" + std::to_string(inputs->From) +
                                               " chains=" + std::to_string(inputs->Chains)},
            [&](TaskResult& result) {
                result.Line = DiagnoseStatsFile(ResolveIn(options.Folder(), inputs->File), inputs->File,
                                                inputs->From, inputs->Chains);
            },
            [](const TaskResult& result) {
                for (char c : result.Line)
                    if (c != '\r') std::cout << c;
                std::cout << std::flush;
            });
    });
}

}  // namespace vellamy

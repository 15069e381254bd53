// vellamy gof: networks simulated from a fit's estimate against the observed network; SGof.txt.
#include <CLI/CLI.hpp>
#include <iostream>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "commands/ModelTermOptions.h"
#include "io/NumberFormat.h"
#include "tasks/GofTask.h"

namespace vellamy {

// Registers gof. The options fill a shared GofInputs, and the shared_ptr goes to AddJobsAndRun
// once all options are added.
void AddGofCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<GofInputs>();
    CLI::App* command = app.add_subcommand(
        "gof", "Goodness of fit: networks simulated from a network's estimate in SFit.txt against it; writes SGof.txt");
    command->add_option("--net", inputs->Net,
                        "The observed network (default: the one the fit file records for network K, else SNet<K>.txt)");
    // K must lie in 1..1,000,000,000.
    command->add_option("--network", inputs->Network, "Its number K in the fit file")
        ->transform(CountField(1, 1'000'000'000, "network"))
        ->capture_default_str();
    command->add_option("--fit", inputs->FitFile, "The fit file")->capture_default_str();
    command->add_option("--att", inputs->AttFile,
                        "The network's attribute file (default: the one the fit file records, else "
                        "iduy2-attnull.txt; the terms are the fit file's)");
    // --networks needs at least 2 simulated networks and allows at most 100,000.
    command->add_option("--networks", inputs->Networks, "Networks to simulate")
        ->transform(CountField(2, 100'000, "networks"))
        ->capture_default_str();
    AddJobsAndRun(*command, options, exitStatus, inputs);
}

}  // namespace vellamy

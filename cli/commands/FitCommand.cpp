// vellamy fit: the maximum-likelihood fit (Monte Carlo) of networks 1..N or of one network file.
#include <CLI/CLI.hpp>
#include <iostream>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "commands/ModelTermOptions.h"
#include "io/NumberFormat.h"
#include "tasks/FitTask.h"

namespace vellamy {

// Registers fit. The options fill a shared FitInputs, and the shared_ptr itself goes to
// AddJobsAndRun after every option is added.
void AddFitCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<FitInputs>();
    CLI::App* command = app.add_subcommand(
        "fit", "Fit the model to each network by maximum likelihood (Monte Carlo, from the pseudo-likelihood "
               "estimate); writes SFit.txt");
    // IntegerField converts --count as the window converts its fields, and refuses a non-integer
    // with a usage error naming the option.
    command->add_option("--count", inputs->Count, "Number of networks SNet1.txt..SNetN.txt")
        ->transform(IntegerField())
        ->capture_default_str();
    command->add_option("--net", inputs->Net, "One network file instead of the batch");
    // The attribute file and the star, path and poly stop sizes are bound directly to FitInputs'
    // fields.
    AddModelTermOptions(*command, inputs->AttFile, inputs->StarStop, inputs->PathStop, inputs->PolyStop);
    AddTermsOption(*command, inputs->Terms);
    command->add_option("--max-iterations", inputs->MaxIterations, "Iterations before a fit counts as not converged")
        ->transform(CountField(1, 1000, "max-iterations"))
        ->capture_default_str();
    command->add_option("--sample-size", inputs->SampleSize, "Networks sampled per iteration")
        ->transform(CountField(64, 1'000'000, "sample-size"))
        ->capture_default_str();
    // AddJobsAndRun receives the shared_ptr, not a reference, so the inputs outlive this function.
    AddJobsAndRun(*command, options, exitStatus, inputs);
}

}  // namespace vellamy

// vellamy mple: the window's "Fit" button, the pseudo-likelihood fit of networks 1..N.
#include <CLI/CLI.hpp>
#include <iostream>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "commands/ModelTermOptions.h"
#include "io/NumberFormat.h"
#include "tasks/MpleTask.h"
#include "tasks/RunLog.h"

namespace vellamy {

// Registers `mple`. Inputs, the --from string and --jobs are shared_ptrs that the callback reads
// after parsing, and `options` and `exitStatus` must outlive that call.
void AddMpleCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<MpleInputs>();
    // Defaults to "logreg". The callback reduces it to a flag: "networks" sets FromNetworks, and
    // "logreg", the only other admitted value, clears it.
    auto from = std::make_shared<std::string>("logreg");
    auto jobs = std::make_shared<std::optional<std::int32_t>>();
    CLI::App* command = app.add_subcommand(
        "mple", "Fit the model to each network by maximum pseudo-likelihood (logistic regression); writes SMple.txt");
    // Count is assigned only when --count appears, so otherwise MpleInputs keeps its default.
    command
        ->add_option_function<std::int32_t>(
            "--count", [inputs](const std::int32_t& value) { inputs->Count = value; },
            "Number of networks 1..N (default: the files present from 1 on, SLogReg<k>.txt or SNet<k>.txt)")
        ->transform(IntegerField());
    command->add_option("--att", inputs->AttFile, "Attribute file")->capture_default_str();
    // The stop sizes here pass through IntegerField, whereas logreg and simulate use
    // StopSizeField.
    AddStopSizeOptions(*command, *inputs, "of the columns", IntegerField());
    AddStopSizeOption(*command, "--nested-star-stop", inputs->NestedStarStop,
                      "Largest nested-star size of the LogReg files (always 0: read past, never fitted)",
                      IntegerField());
    command->add_option("--from", *from,
                        "logreg: the columns of SLogReg<k>.txt; networks: computed from SNet<k>.txt, no file written")
        ->check(CLI::IsMember({"logreg", "networks"}))
        ->capture_default_str();
    AddTermsOption(*command, inputs->Terms);
    AddJobsOption(*command, *jobs);
    command->callback([&options, &exitStatus, inputs, from, jobs] {
        inputs->Folder = options.Folder();
        inputs->Jobs = options.Jobs(*jobs);
        inputs->FromNetworks = *from == "networks";
        // RunWithDoneLine prints the batch fit summary when the fit took at least one network, and
        // then the done message.
        exitStatus = RunWithDoneLine(options, *inputs);
    });
}

}  // namespace vellamy

#pragma once
// The options that choose a fit's terms, as `mple` names them: the attribute file and the three
// stop sizes, or the terms by name.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "fit/FitSummary.h"
#include "io/NumberFormat.h"

namespace vellamy {

inline void AddModelTermOptions(CLI::App& command, std::string& attFile, std::int32_t& starStop,
                                std::int32_t& pathStop, std::int32_t& polyStop) {
    command.add_option("--att", attFile, "Attribute file (its header gives the attribute rows)")->capture_default_str();
    command.add_option("--star-stop", starStop, "Largest star size of the model")
        ->transform(IntegerField())
        ->capture_default_str();
    command.add_option("--path-stop", pathStop, "Largest path size of the model")
        ->transform(IntegerField())
        ->capture_default_str();
    command.add_option("--poly-stop", polyStop, "Largest poly (cycle) size of the model")
        ->transform(IntegerField())
        ->capture_default_str();
}

inline void AddTermsOption(CLI::App& command, std::string& terms) {
    command.add_option("--terms", terms,
                       "Terms to fit, comma-separated as SMple.txt names them (edge,star2,3-path,triangle,poly4,"
                       "att1:mixed-dyad ...); default: every column of the stop sizes");
}

// Runs the task of a command's inputs and prints its done line, after a fit's account of the
// networks that entered it and of each left out.
template <class Inputs>
int RunWithDoneLine(const GlobalOptions& options, const Inputs& inputs) {
    return RunCliTask(options, inputs, [](const TaskResult& result) {
        if (result.Fit && result.Fit->Batch.Networks > 0) std::cout << BatchFitSummaryText(result.Fit->Batch);
        std::cout << DoneMessage(result.Seconds) << "\n";
    });
}

// The workers' option of a command that fits or checks a fit, and its call: the task of its
// inputs in the working folder, with its done line.
template <class Inputs>
void AddJobsAndRun(CLI::App& command, GlobalOptions& options, int& exitStatus, std::shared_ptr<Inputs> inputs) {
    auto jobs = std::make_shared<std::optional<std::int32_t>>();
    AddJobsOption(command, *jobs);
    command.callback([&options, &exitStatus, inputs, jobs] {
        inputs->Folder = options.Folder();
        inputs->Jobs = options.Jobs(*jobs);
        exitStatus = RunWithDoneLine(options, *inputs);
    });
}

}  // namespace vellamy

#pragma once
// The options that choose a fit's terms, shared by the commands that fit or check a fit: the
// attribute file and the three stop sizes, as `mple` names them.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <string>

#include "CommandLine.h"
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

// Runs the task of a command's inputs and prints its done line.
template <class Inputs>
int RunWithDoneLine(const GlobalOptions& options, const Inputs& inputs) {
    return RunCliTask(options, inputs, [](const TaskResult& result) { std::cout << DoneMessage(result.Seconds) << "\n"; });
}

}  // namespace vellamy

// `vellamy diag`: the chain diagnostics of any run's lines of a statistics file, as the
// simulation writes them to "SDiag.txt" for its own.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

#include "CommandLine.h"
#include "tasks/RunLog.h"
#include "commands/Commands.h"
#include "io/WorkingFolder.h"
#include "results/ChainDiagnostics.h"
#include "results/LastSimulation.h"
#include "sim/TSSimNet.h"

namespace vellamy {

// Registers diag. Parsed values land in a shared Inputs; the callback then settles which lines,
// chains and terms file to use, logs them, and has RunCliCommand call DiagnoseStatsFile.
void AddDiagCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    struct Inputs {
        std::string File = "SStats.evn";
        // An unset From or Chains means: take the value from the last simulation's record, else 1.
        std::optional<std::int32_t> From, Chains;
        std::optional<std::string> Terms;
    };
    auto inputs = std::make_shared<Inputs>();
    CLI::App* command = app.add_subcommand(
        "diag", "Chain diagnostics of a statistics file's lines: mean, sd, lag-1 autocorrelation, effective "
                "sample size, Geweke z");
    command->add_option("FILE", inputs->File, "Statistics file")->capture_default_str();
    command
        ->add_option("--from", inputs->From,
                     "First line of the run, to the end of the file (every later line must have its layout); "
                     "default: the last simulation's lines, as SDiag.txt names them, else 1")
        ->transform(CountField(1, std::numeric_limits<std::int32_t>::max(), "lines"));
    command
        ->add_option("--chains", inputs->Chains,
                     "Chains the run's samples were split over, chain 1 first; default: the last simulation's, "
                     "else 1")
        ->transform(CountField(1, std::numeric_limits<std::int32_t>::max(), "chains"));
    // Terms gets a value only when --terms is given, which lets the callback tell that case from
    // the default.
    command->add_option_function<std::string>(
        "--terms", [inputs](const std::string& file) { inputs->Terms = file; },
        "Terms file of the run (every model term per sample) whose columns are diagnosed too when it holds as "
        "many samples; default: STerms.txt for SStats.evn (the last run's)");
    command->callback([&options, &exitStatus, inputs] {
        const std::string path = ResolveIn(options.Folder(), inputs->File);
        // Without --from, the lines of the last simulation: every run appends to one file.
        std::optional<SimulationLines> last;
        // The diagnostics file is read only when --from is absent. It is read whole into a string,
        // in binary mode so its line ends reach DiagnosedLines as written.
        if (!inputs->From) {
            std::ifstream diagnostics(ResolveIn(options.Folder(), kDiagnosticsFileName), std::ios::binary);
            std::ostringstream text;
            text << diagnostics.rdbuf();
            last = DiagnosedLines(text.str(), inputs->File);
        }
        const std::int32_t chains = inputs->Chains ? *inputs->Chains : last ? last->Chains : 1;
        const std::int64_t first = inputs->From ? *inputs->From : last ? last->First : 1;
        // lastLine is 0 whenever no last simulation's range is in use, including whenever --from
        // is given.
        const std::int64_t lastLine = last ? last->Last : 0;
        // from is the log text: "201-400" when the last record is used, else just the first line,
        // such as "57".
        const std::string from = std::to_string(first) + (last ? "-" + std::to_string(lastLine) : "");
        // STerms.txt belongs to the last run, whose lines end SStats.evn.
        const std::string terms = inputs->Terms ? *inputs->Terms
                                  : inputs->File == kStatsFileName ? std::string(kTermsFileName)
                                                                   : std::string();
        // Logged as "diag" with, for example, "file=SStats.evn from=201-400 chains=4
        // terms=STerms.txt"; the terms part is left out when no terms file applies.
        exitStatus = RunCliCommand(
            options,
            RunLogEntry{"diag", false, {},
                        "file=" + inputs->File + " from=" + from + " chains=" + std::to_string(chains) +
                            (terms.empty() ? "" : " terms=" + terms)},
            [&](TaskResult& result) {
                // The note goes to standard error, so that standard output holds only the
                // diagnostics.
                if (last)
                    std::cerr << "vellamy: lines " << last->First << "-" << last->Last << " of " << inputs->File
                              << ", the last simulation's (as " << kDiagnosticsFileName
                              << " names them); --from LINE chooses others\n";
                // The terms file is passed twice: resolved in the working folder for reading, and
                // as given.
                result.Line = DiagnoseStatsFile(path, inputs->File, first, chains,
                                                terms.empty() ? std::string() : ResolveIn(options.Folder(), terms),
                                                terms, lastLine);
            },
            [](const TaskResult& result) {
                // Carriage returns are dropped on printing, so CRLF lines come out with bare
                // newlines.
                for (char c : result.Line)
                    if (c != '\r') std::cout << c;
                std::cout << std::flush;
            });
    });
}

}  // namespace vellamy

#include "tasks/GofTask.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

std::vector<double> ReadFitEstimates(const std::string& path, const std::string& name, std::int32_t network,
                                     const std::vector<std::string>& names, std::vector<std::string>& warnings) {
    RequireReadable(path, name);
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int number = 0;
    const std::size_t p = names.size();
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        if (number == 1) {
            std::vector<std::string> expected;
            for (const char* prefix : {"", "se:", "mcse:"})
                for (const auto& term : names) expected.push_back(prefix + term);
            expected.push_back("iterations");
            expected.push_back("outcome");
            if (std::vector<std::string>(words.begin() + (words.empty() ? 0 : 1), words.end()) != expected) {
                std::string terms;
                for (const auto& term : names) terms += " " + term;
                throw InputError("Not a fit of the model's terms:" + terms, name, 1);
            }
            continue;
        }
        if (words.empty() || words[0] != std::to_string(network)) continue;
        if (words.size() != 3 * p + 3 && words.size() != 3 * p + 4)
            throw InputError("A fit line needs " + std::to_string(3 * p + 3) + " values", name, number);
        const std::string outcome = words.size() == 3 * p + 4 ? words[3 * p + 2] + " " + words[3 * p + 3] : words.back();
        if (outcome == "not fitted")
            throw InputError("Network " + std::to_string(network) + " was not fitted: no estimate to check", name, number);
        if (outcome == "not converged")
            warnings.push_back(name + ": the fit of network " + std::to_string(network) +
                               " did not converge; its last estimates are checked");
        std::vector<double> estimates;
        for (std::size_t k = 1; k <= p; ++k) {
            const auto value = ParseReal(words[k]);
            if (!value) throw FileError(106, name, number);
            estimates.push_back(*value);
        }
        return estimates;
    }
    throw InputError("No line for network " + std::to_string(network), name);
}

GofResult CheckGoodnessOfFit(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    result.Seed = seed;
    CheckJobs(inputs.Jobs, "The number of workers");
    if (inputs.Networks < 2) throw InputError("The simulated networks must number at least 2");
    LogRegStops stops;
    stops.Star = inputs.StarStop, stops.Path = inputs.PathStop, stops.Poly = inputs.PolyStop;
    const std::string attPath = ResolveIn(inputs.Folder, inputs.AttFile);
    const McmleModel model(stops, ReadAttributeCount(attPath, inputs.AttFile));
    const std::vector<double> theta = ReadFitEstimates(ResolveIn(inputs.Folder, inputs.FitFile), inputs.FitFile,
                                                       inputs.Network, model.Names(), result.Warnings);
    const std::string name = inputs.Net.empty() ? BatchFileName("SNet", inputs.Network) : inputs.Net;
    TStaticSocioNet net;
    LogRegFiles files;
    files.NetPath = ResolveIn(inputs.Folder, name), files.NetName = name;
    files.AttPath = attPath, files.AttName = inputs.AttFile;
    LoadLogRegInputs(files, stops, net);
    if (net.NodeCount < 2) throw InputError("A network of one node has no dyad to simulate", name);

    GofSettings settings;
    settings.Networks = inputs.Networks;
    settings.Jobs = inputs.Jobs;
    const GofResult gof = GoodnessOfFit(net, model, theta, seed, settings, progress);
    TextWriter out(ResolveIn(inputs.Folder, kGofFileName), kGofFileName);
    result.Wrote(FileKind::GoodnessOfFit, kGofFileName);
    WriteGofFile(out, gof,
                 name + ": " + std::to_string(inputs.Networks) + " networks simulated from the estimates of network " +
                     std::to_string(inputs.Network) + " in " + inputs.FitFile + ", from the observed network");
    out.Close();
    result.Seconds = SecondsSince(start);
    return gof;
}

void RunTask(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    CheckGoodnessOfFit(inputs, seed, progress, result);
}

RunLogEntry DescribeRun(const GofInputs& in) {
    RunLogEntry entry;
    entry.Task = "gof";
    entry.Draws = true;
    entry.Inputs = (in.Net.empty() ? std::string() : LogOption("net", in.Net)) +
                   LogOption("network", std::to_string(in.Network)) + LogOption("fit", in.FitFile) +
                   LogOption("att", in.AttFile) + LogOption("star-stop", std::to_string(in.StarStop)) +
                   LogOption("path-stop", std::to_string(in.PathStop)) +
                   LogOption("poly-stop", std::to_string(in.PolyStop)) +
                   LogOption("networks", std::to_string(in.Networks)) + LogOption("jobs", std::to_string(in.Jobs));
    entry.Inputs.erase(0, 1);
    return entry;
}

}  // namespace vellamy

#include "tasks/RunLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/SyncFiles.h"
#include "tasks/CNetTask.h"
#include "tasks/CountStatsTask.h"
#include "tasks/ExportTask.h"
#include "tasks/FitTask.h"
#include "tasks/GatherTask.h"
#include "tasks/GofTask.h"
#include "tasks/ImportTask.h"
#include "tasks/InfectTask.h"
#include "tasks/LogRegTask.h"
#include "tasks/MpleTask.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

constexpr std::size_t kListedFamily = 10;

// A field holds no tab and no line end: they would split the line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string Integer(std::int64_t value) { return std::to_string(value); }

std::string Units(const std::optional<UnitRange>& units) {
    return units ? LogOption("units", Integer(units->First) + "-" + Integer(units->Last)) : std::string();
}

std::string Stops(std::int32_t star, std::int32_t path, std::int32_t poly) {
    return LogOption("star-stop", Integer(star)) + LogOption("path-stop", Integer(path)) +
           LogOption("poly-stop", Integer(poly));
}

RunLogEntry Entry(std::string task, bool draws, std::string inputs) {
    if (!inputs.empty() && inputs.front() == ' ') inputs.erase(0, 1);
    return {std::move(task), draws, std::nullopt, std::move(inputs)};
}

// The name with each run of digits replaced by '#', and its numbers.
std::string Skeleton(const std::string& name) {
    std::string skeleton;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] >= '0' && name[i] <= '9') {
            if (skeleton.empty() || skeleton.back() != '#') skeleton += '#';
        } else {
            skeleton += name[i];
        }
    }
    return skeleton;
}

}  // namespace

std::string LogOption(const std::string& name, const std::string& value) {
    std::string text = OneLine(value);
    if (text.empty() || text.find(' ') != std::string::npos) text = "\"" + text + "\"";
    return " " + name + "=" + text;
}

RunLogEntry DescribeRun(const SimulateInputs& in) {
    return Entry("simulate", true,
                 LogOption("param", in.ParamFile) + LogOption("att", in.AttFile) +
                     LogOption("toggle", in.Toggle == ToggleType::Double     ? "double"
                                         : in.Toggle == ToggleType::TieNoTie ? "tnt"
                                                                             : "single") +
                     LogOption("save", in.SaveNets ? "nets" : "stats") + Stops(in.StarStop, in.PathStop, in.PolyStop) +
                     LogOption("chains", Integer(in.Chains)) +
                     (in.StartNet.empty() ? std::string() : LogOption("start-net", in.StartNet)) +
                     LogOption("jobs", Integer(in.Jobs)));
}

RunLogEntry DescribeRun(const LogRegInputs& in) {
    return Entry("logreg", false,
                 LogOption("count", in.Count ? Integer(*in.Count) : "present") + LogOption("att", in.AttFile) +
                     Stops(in.StarStop, in.PathStop, in.PolyStop) +
                     LogOption("nested-star-stop", Integer(in.NestedStarStop)) + Units(in.Units) +
                     LogOption("jobs", Integer(in.Jobs)));
}

RunLogEntry DescribeRun(const MpleInputs& in) {
    return Entry("mple", false,
                 LogOption("count", in.Count ? Integer(*in.Count) : "present") + LogOption("att", in.AttFile) +
                     Stops(in.StarStop, in.PathStop, in.PolyStop) +
                     LogOption("nested-star-stop", Integer(in.NestedStarStop)) +
                     LogOption("from", in.FromNetworks ? "networks" : "logreg") +
                     (in.Terms.empty() ? std::string() : LogOption("terms", in.Terms)) +
                     LogOption("jobs", Integer(in.Jobs)));
}

RunLogEntry DescribeRun(const FitTaskInputs& in) {
    RunLogEntry entry = in.MaximumLikelihood ? DescribeRun(MaximumLikelihoodInputs(in.Fit)) : DescribeRun(in.Fit);
    if (in.TermsFromModel) entry.Inputs += LogOption("terms", "of " + in.ParamFile);
    return entry;
}

RunLogEntry DescribeRun(const FitInputs& in) {
    return Entry("fit", true,
                 (in.Net.empty() ? LogOption("count", Integer(in.Count)) : LogOption("net", in.Net)) +
                     LogOption("att", in.AttFile) + Stops(in.StarStop, in.PathStop, in.PolyStop) +
                     (in.Terms.empty() ? std::string() : LogOption("terms", in.Terms)) +
                     LogOption("max-iterations", Integer(in.MaxIterations)) +
                     LogOption("sample-size", Integer(in.SampleSize)) + LogOption("jobs", Integer(in.Jobs)));
}

RunLogEntry DescribeRun(const GofInputs& in) {
    return Entry("gof", true,
                 (in.Net.empty() ? std::string() : LogOption("net", in.Net)) +
                     LogOption("network", Integer(in.Network)) + LogOption("fit", in.FitFile) +
                     (in.AttFile.empty() ? std::string() : LogOption("att", in.AttFile)) +
                     LogOption("networks", Integer(in.Networks)) +
                     LogOption("jobs", Integer(in.Jobs)));
}

RunLogEntry DescribeRun(const ImportInputs& in) {
    const char* format = in.Format == ImportFormat::GraphML ? "graphml"
                         : in.Format == ImportFormat::Pajek ? "pajek"
                                                            : "edgelist";
    return Entry("import", false,
                 LogOption("file", in.File) + LogOption("from", format) +
                     (in.Out.empty() ? std::string() : LogOption("out", in.Out)) +
                     (in.NodeTable.empty() ? std::string() : LogOption("node-table", in.NodeTable)));
}

RunLogEntry DescribeRun(const CNetInputs& in) {
    return Entry("cnet", true,
                 LogOption("param", in.ParamFile) + LogOption("att", in.AttFile) +
                     LogOption("start", in.ConsecutiveNets ? "consec" : "single") +
                     (in.ConsecutiveNets ? LogOption("stem", in.Stem) : LogOption("single-file", in.SingleFile)) +
                     Units(in.Units) + LogOption("jobs", Integer(in.Jobs)));
}

RunLogEntry DescribeRun(const InfectInputs& in) {
    const char* sequences = in.Sequences == SequenceOutput::All        ? "all"
                            : in.Sequences == SequenceOutput::Extended ? "extended"
                                                                       : "none";
    return Entry("infect", true,
                 LogOption("param", in.ParamFile) + LogOption("stem", in.Stem) +
                     LogOption("format", SequenceFormatName(in.Format)) +
                     LogOption("sequences", sequences) + Units(in.Units) + LogOption("jobs", Integer(in.Jobs)));
}

RunLogEntry DescribeRun(const GatherInputs& in) {
    std::string files;
    for (const std::string& file : in.Files) files += (files.empty() ? "" : " ") + file;
    return Entry("gather", false, in.Files.empty() ? std::string() : LogOption("files", files));
}

RunLogEntry DescribeRun(const CountStatsInputs& in) {
    return Entry("count", false, LogOption("file", in.FileName) + Stops(in.StarStop, in.PathStop, in.PolyStop));
}

RunLogEntry DescribeRun(const ExportInputs& in) {
    const char* format = in.Format == ExportFormat::GraphML ? "graphml" : in.Format == ExportFormat::Pajek ? "pajek" : "edgelist";
    std::string at;
    if (in.At) at = LogOption("at", FormatReal(*in.At).substr(1));
    return Entry("export", false,
                 LogOption("file", in.File) + LogOption("to", format) +
                     (in.Out.empty() ? std::string() : LogOption("out", in.Out)) + at +
                     (in.AttFile ? LogOption("att", *in.AttFile) : std::string()) +
                     (in.Nodes > 0 ? LogOption("nodes", Integer(in.Nodes)) : std::string()));
}

std::string LogFiles(const std::vector<std::string>& files) {
    if (files.empty()) return "-";
    std::vector<std::string> order;
    std::map<std::string, std::vector<const std::string*>> families;
    for (const std::string& file : files) {
        auto& family = families[Skeleton(file)];
        if (family.empty()) order.push_back(Skeleton(file));
        family.push_back(&file);
    }
    std::string text;
    for (const std::string& skeleton : order) {
        const auto& family = families[skeleton];
        auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + OneLine(part); };
        if (family.size() <= kListedFamily) {
            for (const std::string* file : family) add(*file);
        } else {
            add(*family.front() + ".." + *family.back() + " (" + Integer(static_cast<std::int64_t>(family.size())) +
                " files)");
        }
    }
    return text;
}

std::string RunLogLine(const RunLogEntry& entry, const std::vector<std::string>& files, const std::string& outcome,
                       std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string seed = entry.Draws && entry.Seed ? std::to_string(*entry.Seed) : "-";
    return std::string(stamp) + "\tvellamy " + std::string(ProgramVersion()) + "\t" + OneLine(entry.Task) + "\tseed " + seed +
           "\t" + (entry.Inputs.empty() ? "-" : OneLine(entry.Inputs)) + "\t" + LogFiles(files) + "\t" +
           OneLine(outcome);
}

std::optional<std::string> AppendRunLog(const std::filesystem::path& folder, const std::string& line) {
    // Not a TextWriter: the line must reach the file in one write to an O_APPEND descriptor,
    // so that lines of processes sharing the log never overwrite or split each other.
    const std::string path = (folder.empty() ? std::filesystem::path(kRunLogName) : folder / kRunLogName).string();
    const std::string text = line + "\r\n";
    auto failure = [](int code) {
        return std::string("The run log ") + kRunLogName + " could not be written: " + std::strerror(code);
    };
    // Never through a symbolic link: the log of a shared folder must not append to another file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failure(errno);
    ssize_t written;
    do written = ::write(fd, text.data(), text.size());
    while (written < 0 && errno == EINTR);
    const int code = written < 0 ? errno : EIO;
    const bool whole = written == static_cast<ssize_t>(text.size());
    if (::close(fd) != 0 && whole) return failure(errno);
    if (!whole) return failure(code);
    return std::nullopt;
}

void RunLogged(const std::filesystem::path& folder, const RunLogEntry& entry,
               const std::function<void(TaskResult&)>& run, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    auto log = [&](const std::string& outcome) {
        // The log must never turn a run into a failure, not even by running out of memory.
        try {
            const auto problem =
                AppendRunLog(folder, RunLogLine(entry, result.FileNames(), outcome, std::chrono::system_clock::now()));
            if (problem) result.Warnings.push_back(*problem);
        } catch (const std::exception&) {
        }
    };
    auto ended = [&] { result.Seconds = SecondsSince(start); };
    try {
        run(result);
    } catch (const TaskStopped&) {
        ended();
        log("stopped");
        throw;
    } catch (const VellamyError& error) {
        ended();
        // Worded as standard error words it: "SParams.evn, line 6: Invalid numeric input".
        log("error: " + error.OneLineText());
        throw;
    } catch (const std::exception& error) {
        ended();
        log(std::string("error: ") + error.what());
        throw;
    }
    // A command that keeps no time of its own is timed as a whole.
    if (result.Seconds == 0) ended();
    // Once for the whole run, off every commit path: a killed run needs no sync to keep its files whole.
    if (auto problem = SyncFiles(folder, result.FileNames())) result.Warnings.push_back(std::move(*problem));
    log("done in " + FormatGeneral4(result.Seconds) + " seconds");
}

}  // namespace vellamy

/*
 * Builds and writes the lines of the run log and guards each run's outputs. Each DescribeRun
 * overload turns a task's inputs into an entry: the task's name, whether it draws from a seed, its
 * options as LogOption pairs, and the outputs it may write. SingleOutput maps a name of a numbered
 * family to that one number, so it collides with a lock on the whole family. RunLogged locks the
 * entry's outputs through LockOutputs, runs the task, syncs its files only when it succeeds, and
 * appends one line built by RunLogLine and LogFiles with AppendRunLog, whatever the outcome. Entry
 * leaves Seed empty, so the line shows "seed -" until something sets it.
 */
#include "tasks/RunLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>

#include "cnet/CNetFile.h"
#include "fit/FitFile.h"
#include "fit/MpleFile.h"
#include "gof/GofFile.h"
#include "infect/DistanceFiles.h"
#include "infect/PartialSummary.h"
#include "infect/SequenceFiles.h"
#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/OutputLock.h"
#include "io/SyncFiles.h"
#include "logreg/LogRegFile.h"
#include "results/ChainDiagnostics.h"
#include "sim/SimulationFiles.h"
#include "sim/TermTracker.h"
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

// A family with more names than this is shown by LogFiles as one range; ten or fewer are listed
// one by one.
constexpr std::size_t kListedFamily = 10;

// A field holds no tab and no line end: they would split the line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string Integer(std::int64_t value) { return std::to_string(value); }

std::string Units(const std::optional<UnitRange>& units) {
    // Empty without units, so the option is left out of the line rather than written empty; units
    // 3 to 7 give " units=3-7".
    return units ? LogOption("units", Integer(units->First) + "-" + Integer(units->Last)) : std::string();
}

std::string Stops(std::int32_t star, std::int32_t path, std::int32_t poly) {
    return LogOption("star-stop", Integer(star)) + LogOption("path-stop", Integer(path)) +
           LogOption("poly-stop", Integer(poly));
}

RunLogEntry Entry(std::string task, bool draws, std::string inputs, std::vector<RunOutput> outputs) {
    // Every LogOption begins with a blank, so the first one's is dropped: " param=a chains=2"
    // becomes "param=a chains=2".
    if (!inputs.empty() && inputs.front() == ' ') inputs.erase(0, 1);
    return {std::move(task), draws, std::nullopt, std::move(inputs), std::move(outputs)};
}

// The numbered families the tasks write, by their stems and suffixes.
struct Family {
    const char* Stem;
    const char* Suffix;
};
// A "*" in a suffix stands for a second number, as in stem + 2 + "-5.txt". SingleOutput tries the
// families in this order and takes the first that fits.
constexpr Family kFamilies[] = {
    {kNetworkFileStem, ".txt"}, {kLogRegFileStem, ".txt"},      {kCNetFileStem, ".txt"},
    {kDistanceFileStem, ".txt"}, {kSequenceFileStem, "-*.txt"}, {kChainFileStem, "-*.txt"},
};

RunOutput Numbered(const char* stem, const char* suffix, std::int64_t first, std::int64_t last) {
    return {stem, suffix, true, first, last};
}

// A family's files for the chosen units, else all its numbers (the batch's size is in a file
// the task reads later, and a unit past it is refused).
RunOutput Numbered(const char* stem, const char* suffix, const std::optional<UnitRange>& units) {
    // Units 3..5 lock numbers 3 to 5 only, so cluster parts over other units do not collide;
    // without units the lock covers 1 to kMaxFamilyNumber.
    return units ? Numbered(stem, suffix, units->First, units->Last) : Numbered(stem, suffix, 1, kMaxFamilyNumber);
}

// The length of the number at `from`: digits without a leading zero (0 alone is one), within
// a family's numbers; 0 when there is none.
std::size_t NumberAt(const std::string& name, std::size_t from, std::int64_t& number) {
    std::size_t end = from;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    // No digits, more than ten, or a leading zero ("07") is no family number; ten digits at most
    // also keeps stoll from overflowing an int64.
    if (end == from || end - from > 10 || (name[from] == '0' && end - from > 1)) return 0;
    number = std::stoll(name.substr(from, end - from));
    // Tracing "SNet12.txt" from position 4 gives number 12 and length 2. A number above
    // kMaxFamilyNumber gives 0, so the name belongs to no family.
    return number <= kMaxFamilyNumber ? end - from : 0;
}

// Whether `rest` is `suffix` with its "*" a number.
bool FitsSuffix(const std::string& rest, const std::string& suffix) {
    const std::size_t star = suffix.find('*');
    // Without a "*" the rest must equal the suffix exactly.
    if (star == std::string::npos) return rest == suffix;
    // The text before the "*" must match first; a rest shorter than it compares unequal.
    if (rest.compare(0, star, suffix, 0, star) != 0) return false;
    std::int64_t ignored = 0;
    const std::size_t digits = NumberAt(rest, star, ignored);
    // Tracing "-5.txt" against "-*.txt": star is 1, "-" matches, one digit is read, and ".txt"
    // remains on both sides, so it fits. "-05.txt" does not.
    return digits > 0 && rest.substr(star + digits) == suffix.substr(star + 1);
}

// A name beside `name`: its folder, its stem and `suffix` (as import and export name theirs).
std::string Beside(const std::string& name, const std::string& suffix) {
    const std::filesystem::path path(name);
    // "dir/net.graphml" with "-att.txt" gives "dir/net-att.txt": only the last extension is
    // dropped.
    return (path.parent_path() / (path.stem().string() + suffix)).string();
}

// The name with each run of digits replaced by '#', and its numbers.
std::string Skeleton(const std::string& name) {
    std::string skeleton;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] >= '0' && name[i] <= '9') {
            // A run of digits becomes one '#', so "PWDist7.txt" and "PWDist123.txt" share the
            // skeleton "PWDist#.txt" and are grouped together by LogFiles.
            if (skeleton.empty() || skeleton.back() != '#') skeleton += '#';
        } else {
            skeleton += name[i];
        }
    }
    return skeleton;
}

}  // namespace

RunOutput SingleOutput(const std::string& name) {
    // Normalized lexically, so "./x/../SNet3.txt" is compared as "SNet3.txt"; symbolic links are
    // not resolved.
    const std::string plain = std::filesystem::path(name).lexically_normal().string();
    for (const Family& family : kFamilies) {
        const std::string stem = family.Stem;
        std::int64_t number = 0;
        if (plain.compare(0, stem.size(), stem) != 0) continue;
        const std::size_t digits = NumberAt(plain, stem.size(), number);
        // The stem must be followed by a family number, and what follows that by the family's
        // suffix; the output is then that one number, First equal to Last.
        if (digits > 0 && FitsSuffix(plain.substr(stem.size() + digits), family.Suffix))
            return Numbered(family.Stem, family.Suffix, number, number);
    }
    // A name of no family is locked as a plain file under its normalized name.
    return {plain};
}

std::string LogOption(const std::string& name, const std::string& value) {
    std::string text = OneLine(value);
    // An empty value is quoted too, so "name=" never stands bare: "" gives att="" and "my
    // file.txt" gives param="my file.txt".
    if (text.empty() || text.find(' ') != std::string::npos) text = "\"" + text + "\"";
    return " " + name + "=" + text;
}

RunLogEntry DescribeRun(const SimulateInputs& in) {
    // Every option is written, defaults included, except the start network and the model file,
    // which appear only when given.
    RunLogEntry entry = Entry("simulate", true,
                       LogOption("param", in.ParamFile) + LogOption("att", in.AttFile) +
                           LogOption("toggle", in.Toggle == ToggleType::Double     ? "double"
                                               : in.Toggle == ToggleType::TieNoTie ? "tnt"
                                                                                   : "single") +
                           LogOption("save", in.SaveNets ? "nets" : "stats") +
                           Stops(in.StarStop, in.PathStop, in.PolyStop) +
                           LogOption("chains", Integer(in.Chains)) +
                           (in.StartNet.empty() ? std::string() : LogOption("start-net", in.StartNet)) +
                           (in.ModelFile.empty() ? std::string() : LogOption("model", in.ModelFile)) +
                           LogOption("jobs", Integer(in.Jobs)),
                       {SingleOutput(kStatsFileName), SingleOutput(kDiagnosticsFileName),
                        SingleOutput(kTermsFileName)});
    // Only a run that saves networks locks the network family, and then every one of its numbers.
    if (in.SaveNets) entry.Outputs.push_back(Numbered(kNetworkFileStem, ".txt", std::nullopt));
    return entry;
}

RunLogEntry DescribeRun(const LogRegInputs& in) {
    // With neither units nor a count the task takes the files present, so every number is locked.
    // A count of 0 still locks number 1 through std::max.
    return Entry("logreg", false,
                 LogOption("count", in.Count ? Integer(*in.Count) : "present") + LogOption("att", in.AttFile) +
                     Stops(in.StarStop, in.PathStop, in.PolyStop) +
                     LogOption("nested-star-stop", Integer(in.NestedStarStop)) + Units(in.Units) +
                     LogOption("jobs", Integer(in.Jobs)),
                 {in.Units || !in.Count ? Numbered(kLogRegFileStem, ".txt", in.Units)
                                        : Numbered(kLogRegFileStem, ".txt", 1, std::max(*in.Count, 1))});
}

RunLogEntry DescribeRun(const MpleInputs& in) {
    return Entry("mple", false,
                 LogOption("count", in.Count ? Integer(*in.Count) : "present") + LogOption("att", in.AttFile) +
                     Stops(in.StarStop, in.PathStop, in.PolyStop) +
                     LogOption("nested-star-stop", Integer(in.NestedStarStop)) +
                     LogOption("from", in.FromNetworks ? "networks" : "logreg") +
                     (in.Terms.empty() ? std::string() : LogOption("terms", in.Terms)) +
                     LogOption("jobs", Integer(in.Jobs)),
                 {SingleOutput(kMpleFileName)});
}

RunLogEntry DescribeRun(const FitTaskInputs& in) {
    // A maximum-likelihood fit is described by the overload for MaximumLikelihoodInputs, any other
    // fit by the FitInputs overload. Either way the terms option below is appended to that entry.
    RunLogEntry entry = in.MaximumLikelihood ? DescribeRun(MaximumLikelihoodInputs(in.Fit)) : DescribeRun(in.Fit);
    // The value holds a blank, so LogOption quotes it: terms="of P" for a parameter file P.
    if (in.TermsFromModel) entry.Inputs += LogOption("terms", "of " + in.ParamFile);
    return entry;
}

RunLogEntry DescribeRun(const FitInputs& in) {
    // A named network replaces the count in the line, so only one of the two is written.
    return Entry("fit", true,
                 (in.Net.empty() ? LogOption("count", Integer(in.Count)) : LogOption("net", in.Net)) +
                     LogOption("att", in.AttFile) + Stops(in.StarStop, in.PathStop, in.PolyStop) +
                     (in.Terms.empty() ? std::string() : LogOption("terms", in.Terms)) +
                     LogOption("max-iterations", Integer(in.MaxIterations)) +
                     LogOption("sample-size", Integer(in.SampleSize)) + LogOption("jobs", Integer(in.Jobs)),
                 {SingleOutput(kFitFileName)});
}

RunLogEntry DescribeRun(const GofInputs& in) {
    return Entry("gof", true,
                 (in.Net.empty() ? std::string() : LogOption("net", in.Net)) +
                     LogOption("network", Integer(in.Network)) + LogOption("fit", in.FitFile) +
                     (in.AttFile.empty() ? std::string() : LogOption("att", in.AttFile)) +
                     LogOption("networks", Integer(in.Networks)) +
                     LogOption("jobs", Integer(in.Jobs)),
                 {SingleOutput(kGofFileName)});
}

RunLogEntry DescribeRun(const ImportInputs& in) {
    const char* format = in.Format == ImportFormat::GraphML ? "graphml"
                         : in.Format == ImportFormat::Pajek ? "pajek"
                                                            : "edgelist";
    // The outputs use the name the import will write, given or default, while the out option
    // appears only when it was given.
    const std::string out = in.Out.empty() ? DefaultImportName(in) : in.Out;
    return Entry("import", false,
                 LogOption("file", in.File) + LogOption("from", format) +
                     (in.Out.empty() ? std::string() : LogOption("out", in.Out)) +
                     (in.NodeTable.empty() ? std::string() : LogOption("node-table", in.NodeTable)),
                 {SingleOutput(out), SingleOutput(Beside(out, "-att.txt")), SingleOutput(Beside(out, "-nodes.txt"))});
}

RunLogEntry DescribeRun(const CNetInputs& in) {
    // Consecutive starts log their stem and single starts their file; only one of the two is
    // written.
    return Entry("cnet", true,
                 LogOption("param", in.ParamFile) + LogOption("att", in.AttFile) +
                     LogOption("start", in.ConsecutiveNets ? "consec" : "single") +
                     (in.ConsecutiveNets ? LogOption("stem", in.Stem) : LogOption("single-file", in.SingleFile)) +
                     Units(in.Units) + LogOption("jobs", Integer(in.Jobs)),
                 {Numbered(kCNetFileStem, ".txt", in.Units)});
}

RunLogEntry DescribeRun(const InfectInputs& in) {
    const char* sequences = in.Sequences == SequenceOutput::All        ? "all"
                            : in.Sequences == SequenceOutput::Extended ? "extended"
                                                                       : "none";
    return Entry("infect", true,
                 LogOption("param", in.ParamFile) + LogOption("stem", in.Stem) +
                     LogOption("format", SequenceFormatName(in.Format)) +
                     LogOption("sequences", sequences) + Units(in.Units) + LogOption("jobs", Integer(in.Jobs)),
                 {Numbered(kDistanceFileStem, ".txt", in.Units), Numbered(kSequenceFileStem, "-*.txt", in.Units),
                  Numbered(kChainFileStem, "-*.txt", in.Units),
                  SingleOutput(in.Units ? PartialSummaryName(in.Units->First, in.Units->Last) : kSummaryFileName)});
}

RunLogEntry DescribeRun(const GatherInputs& in) {
    std::string files;
    // The names joined by blanks form one value, which LogOption quotes when there are two or
    // more. No files leave the option out.
    for (const std::string& file : in.Files) files += (files.empty() ? "" : " ") + file;
    return Entry("gather", false, in.Files.empty() ? std::string() : LogOption("files", files),
                 {SingleOutput(kSummaryFileName)});
}

RunLogEntry DescribeRun(const CountStatsInputs& in) {
    // No outputs, so LockOutputs takes no lock for a count.
    return Entry("count", false, LogOption("file", in.FileName) + Stops(in.StarStop, in.PathStop, in.PolyStop), {});
}

RunLogEntry DescribeRun(const ExportInputs& in) {
    const char* format = in.Format == ExportFormat::GraphML ? "graphml" : in.Format == ExportFormat::Pajek ? "pajek" : "edgelist";
    std::string at;
    if (in.At) at = LogOption("at", FormatReal(*in.At).substr(1));
    const std::string out = in.Out.empty() ? DefaultExportName(in) : in.Out;
    RunLogEntry entry = Entry("export", false,
                       LogOption("file", in.File) + LogOption("to", format) +
                           (in.Out.empty() ? std::string() : LogOption("out", in.Out)) + at +
                           (in.AttFile ? LogOption("att", *in.AttFile) : std::string()) +
                           (in.Nodes > 0 ? LogOption("nodes", Integer(in.Nodes)) : std::string()),
                       {SingleOutput(out)});
    // A partition per attribute, as many as the network has.
    if (in.Format == ExportFormat::Pajek)
        entry.Outputs.push_back({Beside(out, "-att"), ".clu", true, 1, kMaxFamilyNumber});
    // An edge list also writes its nodes beside it; GraphML adds no file beyond the network
    // itself.
    if (in.Format == ExportFormat::EdgeList) entry.Outputs.push_back(SingleOutput(Beside(out, "-nodes.txt")));
    return entry;
}

std::string LogFiles(const std::vector<std::string>& files) {
    // "-" keeps the field present when nothing was written, so the line still has seven fields.
    if (files.empty()) return "-";
    std::vector<std::string> order;
    // The map finds a name's group by its skeleton, while `order` keeps the skeletons in
    // first-seen order, so each group appears where its first file did.
    std::map<std::string, std::vector<const std::string*>> families;
    for (const std::string& file : files) {
        auto& family = families[Skeleton(file)];
        if (family.empty()) order.push_back(Skeleton(file));
        // Pointers into `files`, which outlives the map within this call.
        family.push_back(&file);
    }
    std::string text;
    for (const std::string& skeleton : order) {
        const auto& family = families[skeleton];
        auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + OneLine(part); };
        if (family.size() <= kListedFamily) {
            for (const std::string* file : family) add(*file);
        } else {
            // First and last are taken as given, not sorted: twelve files PWDist1.txt to
            // PWDist12.txt in that order become "PWDist1.txt..PWDist12.txt (12 files)".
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
    // gmtime_r is the reentrant form, so no static tm is shared with other threads.
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // A task that draws but whose seed has not been set also shows "seed -".
    const std::string seed = entry.Draws && entry.Seed ? std::to_string(*entry.Seed) : "-";
    return std::string(stamp) + "\tvellamy " + std::string(ProgramVersion()) + "\t" + OneLine(entry.Task) + "\tseed " + seed +
           "\t" + (entry.Inputs.empty() ? "-" : OneLine(entry.Inputs)) + "\t" + LogFiles(files) + "\t" +
           OneLine(outcome);
}

std::optional<std::string> AppendRunLog(const std::filesystem::path& folder, const std::string& line) {
    // Not a TextWriter: the line must reach the file in one write to an O_APPEND descriptor,
    // so that lines of processes sharing the log never overwrite or split each other.
    const std::string path = (folder.empty() ? std::filesystem::path(kRunLogName) : folder / kRunLogName).string();
    // The line end is part of the same buffer, so it goes out in the same write.
    const std::string text = line + "\r\n";
    auto failure = [](int code) {
        return std::string("The run log ") + kRunLogName + " could not be written: " + std::strerror(code);
    };
    // Never through a symbolic link: the log of a shared folder must not append to another file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failure(errno);
    ssize_t written;
    // Retried only when interrupted before anything was written. A short write is not resumed,
    // since a second write could interleave with another process's line.
    do written = ::write(fd, text.data(), text.size());
    while (written < 0 && errno == EINTR);
    // A short write sets no errno, so it is reported as EIO.
    const int code = written < 0 ? errno : EIO;
    const bool whole = written == static_cast<ssize_t>(text.size());
    // A failed close is reported only after a whole write. After a short or failed write, the
    // error from the write is the one reported.
    if (::close(fd) != 0 && whole) return failure(errno);
    if (!whole) return failure(code);
    return std::nullopt;
}

std::unique_ptr<OutputLock> LockOutputs(const std::filesystem::path& folder, const RunLogEntry& entry) {
    // nullptr rather than an empty lock for an entry that writes nothing, such as a count.
    if (entry.Outputs.empty()) return nullptr;
    auto lock = std::make_unique<OutputLock>(folder, entry.Task);
    for (const RunOutput& output : entry.Outputs) {
        if (output.Numbered)
            lock->Family(output.Stem, output.Suffix, output.First, output.Last);
        else
            lock->File(output.Stem);
    }
    // Every output is registered before the single Acquire, so a refusal comes before the run
    // starts.
    lock->Acquire();
    return lock;
}

void RunLogged(const std::filesystem::path& folder, const RunLogEntry& entry,
               const std::function<void(TaskResult&)>& run, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    // Reads the result's file names when it is called, so the line lists whatever the run had
    // recorded by its end.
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
        // Held to the end of the run, released however it ends.
        const auto lock = LockOutputs(folder, entry);
        run(result);
    } catch (const TaskStopped&) {
        // On failure the time is always taken here, replacing any time the run set.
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
    // The success line is written after the lock is released and the files are synced.
    log("done in " + FormatGeneral4(result.Seconds) + " seconds");
}

}  // namespace vellamy

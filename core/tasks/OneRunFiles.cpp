/*
 * Works out, from the run log and the files present, which numbered files of a family one run
 * wrote. ReadRunLog parses each complete log line into a task, a seed, the options without units
 * and jobs, and the listed files. FindOneRun finds, for each present file, the last logged run
 * that listed it, then counts the leading files whose writer belongs to the same batch as file 1's
 * writer. FilesOfOneRun uses that count when none was given, MixedRuns warns when a given count
 * reaches past it, and FilesNoRunWrote finds present files that no run of a given task listed.
 */
#include "tasks/OneRunFiles.h"

#include <optional>
#include <sstream>
#include <string_view>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "tasks/PresentFiles.h"
#include "tasks/RunLog.h"

namespace vellamy {
namespace {

// A run's line in the log: what tells one run from another, and the files it wrote.
struct LoggedRun {
    // These are the log's fields 2, 3 and 4, and only these three decide whether two runs belong
    // to one batch.
    std::string Task, Seed, OptionsBesideUnits;
    // Entries are split on ", " from field 5, e.g. "SNet1.txt..SNet50.txt (50 files)".
    std::vector<std::string> Files;  // names, and families as "first..last (n files)"
    int Line = 0;
};

// Splits on every tab and keeps empty fields, so "a\t\tb" gives three fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The options without "units=A-B" and "jobs=N": the runs of one batch differ only there (the
// workers change no byte of what a run writes).
std::string WithoutUnits(std::string_view options) {
    // Each kept option is followed by a space, e.g. "stars=3 units=1-50 jobs=4" becomes "stars=3
    // ". Two runs of one batch then compare equal however the units or worker counts differ.
    std::string kept;
    std::size_t start = 0;
    while (start <= options.size()) {
        std::size_t end = options.find(' ', start);
        if (end == std::string_view::npos) end = options.size();
        const std::string_view option = options.substr(start, end - start);
        if (!option.starts_with("units=") && !option.starts_with("jobs=")) kept += std::string(option) + " ";
        start = end + 1;
    }
    return kept;
}

std::vector<LoggedRun> ReadRunLog(const std::filesystem::path& folder) {
    std::vector<LoggedRun> runs;
    // A log that is missing, or no regular file (a pipe would block), tells nothing.
    std::string text;
    try {
        // Any read failure, including a missing log, yields no runs; the callers then fall back to
        // the files that are present.
        text = ReadTextFile(ResolveIn(folder, kRunLogName), kRunLogName);
    } catch (const VellamyError&) {
        return runs;
    }
    std::istringstream in(text);
    std::string line;
    // Line numbers start at 1 and count every line read, including skipped ones, so RunOf can
    // point at the right line.
    for (int number = 1; std::getline(in, line); ++number) {
        // getline sets eof only when the last line has no newline; such a line is dropped as
        // incomplete.
        if (in.eof()) break;  // a torn last line: a run that never logged its end
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto fields = Fields(line);
        // Lines with fewer than seven fields are skipped rather than treated as errors.
        if (fields.size() < 7) continue;
        LoggedRun run{std::string(fields[2]), std::string(fields[3]), WithoutUnits(fields[4]), {}, number};
        const std::string_view files = fields[5];
        for (std::size_t start = 0; start < files.size();) {
            std::size_t end = files.find(", ", start);
            if (end == std::string_view::npos) end = files.size();
            run.Files.emplace_back(files.substr(start, end - start));
            start = end + 2;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

// The numbers of a family's names: the text before and after the number of nameOf(k).
class Family {
public:
    // The prefix is the text name(1) and name(2) share. The suffix follows the one digit at which
    // they differ: "SNet1.txt" and "SNet2.txt" give "SNet" and ".txt".
    explicit Family(const std::function<std::string(std::int64_t)>& nameOf) {
        const std::string one = nameOf(1), two = nameOf(2);
        std::size_t p = 0;
        while (p < one.size() && p < two.size() && one[p] == two[p]) ++p;
        prefix_ = one.substr(0, p);
        suffix_ = one.substr(p + 1);
    }
    std::optional<std::int64_t> Number(std::string_view name) const {
        // The name must be longer than prefix plus suffix, so the digits are never empty.
        if (name.size() <= prefix_.size() + suffix_.size() || !name.starts_with(prefix_) || !name.ends_with(suffix_))
            return std::nullopt;
        const std::string_view digits = name.substr(prefix_.size(), name.size() - prefix_.size() - suffix_.size());
        // A leading zero or more than ten digits is refused, so each number has exactly one
        // spelling and fits in int64.
        if (digits.size() > 10 || digits[0] == '0') return std::nullopt;
        std::int64_t value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }
    // The numbers an entry of a run's files covers: a name, or a family "first..last (n files)".
    std::optional<std::pair<std::int64_t, std::int64_t>> Range(std::string_view entry) const {
        // A family entry needs "..", a " (" after it and the " files)" ending. Anything else is
        // read as a single name, and a range with first above last is refused.
        const std::size_t dots = entry.find("..");
        const std::size_t open = entry.rfind(" (");
        if (dots != std::string_view::npos && open != std::string_view::npos && open > dots &&
            entry.ends_with(" files)")) {
            const auto first = Number(entry.substr(0, dots)), last = Number(entry.substr(dots + 2, open - dots - 2));
            if (first && last && *first <= *last) return std::pair{*first, *last};
            return std::nullopt;
        }
        const auto k = Number(entry);
        if (k) return std::pair{*k, *k};
        return std::nullopt;
    }

private:
    std::string prefix_, suffix_;
};

// Builds the names first..last and lets LogFiles format them as the log does.
std::string Files(const std::function<std::string(std::int64_t)>& nameOf, std::int64_t first, std::int64_t last) {
    std::vector<std::string> names;
    for (std::int64_t k = first; k <= last; ++k) names.push_back(nameOf(k));
    return LogFiles(names);
}

}  // namespace

namespace {

// The files of one run among the present ones, and the line of that run.
struct OneRun {
    // The count of files present for the family, the top of the range FindOneRun scans.
    std::int32_t Present = 0;
    // The length of the leading run 1..Count written by the batch of file 1.
    std::int32_t Count = 0;
    const LoggedRun* First = nullptr;  // null: no run lists name(1)
};

OneRun FindOneRun(const std::vector<LoggedRun>& runs, const std::filesystem::path& folder,
                  const std::function<std::string(std::int64_t)>& nameOf) {
    OneRun found;
    // The writer table has slots only for 1..Present, so log ranges are clipped to that span.
    found.Present = PresentFiles(folder, nameOf);
    if (found.Present == 0) return found;
    const Family family(nameOf);
    // The last run that wrote each present file (-1: none the log lists).
    std::vector<int> writer(static_cast<std::size_t>(found.Present) + 1, -1);
    // Runs later in the log overwrite earlier ones, so each file keeps its most recent writer,
    // matching a file that was overwritten.
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (const std::string& entry : runs[r].Files)
            if (const auto range = family.Range(entry))
                for (std::int64_t k = std::max<std::int64_t>(range->first, 1);
                     k <= std::min<std::int64_t>(range->second, found.Present); ++k)
                    writer[static_cast<std::size_t>(k)] = static_cast<int>(r);
    // If no run lists file 1 there is no batch to compare with, and Count stays 0.
    if (writer[1] < 0) return found;
    const LoggedRun& first = runs[static_cast<std::size_t>(writer[1])];
    found.First = &first;
    // A file counts as the same batch when its writer has the same task, seed and options without
    // units. The while loop stops at the first file that does not, e.g. writers 0,0,2,-1 with runs
    // 0 and 2 alike give a count of 3.
    const auto sameBatch = [&](int r) {
        if (r < 0) return false;
        const LoggedRun& run = runs[static_cast<std::size_t>(r)];
        return run.Task == first.Task && run.Seed == first.Seed && run.OptionsBesideUnits == first.OptionsBesideUnits;
    };
    while (found.Count < found.Present && sameBatch(writer[static_cast<std::size_t>(found.Count) + 1])) ++found.Count;
    return found;
}

std::string RunOf(const LoggedRun& run) {
    return run.Task + ", " + run.Seed + ", line " + std::to_string(run.Line) + " of " + kRunLogName;
}

}  // namespace

OneRunFiles FilesOfOneRun(const std::filesystem::path& folder, const std::function<std::string(std::int64_t)>& nameOf) {
    OneRunFiles taken;
    const std::vector<LoggedRun> runs = ReadRunLog(folder);
    const OneRun found = FindOneRun(runs, folder, nameOf);
    if (found.Present == 0) return taken;
    // With no logged writer of file 1, every present file is taken, with a warning naming them.
    if (!found.First) {
        taken.Count = found.Present;
        taken.Warnings.push_back("No run in " + std::string(kRunLogName) + " lists " + nameOf(1) + ": all " +
                                 std::to_string(found.Present) + " present are taken (" +
                                 Files(nameOf, 1, found.Present) + "), whichever runs wrote them");
        return taken;
    }
    taken.Count = found.Count;
    // Files past the batch are left out of the count and named in the warning, together with the
    // run that wrote file 1.
    if (found.Count < found.Present)
        taken.Warnings.push_back(Files(nameOf, found.Count + 1, found.Present) + " left out: the run that wrote " +
                                 nameOf(1) + " (" + RunOf(*found.First) + ") did not write " +
                                 nameOf(found.Count + 1) + "; give the count to take them");
    return taken;
}

std::optional<std::string> MixedRuns(const std::filesystem::path& folder,
                                     const std::function<std::string(std::int64_t)>& nameOf, std::int32_t count) {
    const std::vector<LoggedRun> runs = ReadRunLog(folder);
    const OneRun found = FindOneRun(runs, folder, nameOf);
    // Only files that are both requested and present are compared, e.g. a count of 100 with 80
    // present checks files 1..80.
    const std::int32_t taken = std::min(count, found.Present);
    // No warning is given when no run lists file 1, or when the whole checked span belongs to one
    // batch.
    if (!found.First || found.Count >= taken) return std::nullopt;
    return Files(nameOf, found.Count + 1, taken) + " are not of the run that wrote " + nameOf(1) + " (" +
           RunOf(*found.First) + "): the networks taken are of two runs or more";
}

std::vector<std::string> FilesNoRunWrote(const std::filesystem::path& folder,
                                         const std::function<std::string(std::int64_t)>& nameOf, std::int32_t count,
                                         const std::string& task) {
    const std::vector<LoggedRun> runs = ReadRunLog(folder);
    const Family family(nameOf);
    // Slot 0 is unused; a count of 0 or less leaves one slot and an empty result.
    std::vector<bool> listed(static_cast<std::size_t>(std::max(count, 0)) + 1, false);
    for (const LoggedRun& run : runs) {
        // Only runs of the named task mark their files as listed.
        if (run.Task != task) continue;
        for (const std::string& entry : run.Files)
            if (const auto range = family.Range(entry))
                for (std::int64_t k = std::max<std::int64_t>(range->first, 1);
                     k <= std::min<std::int64_t>(range->second, count); ++k)
                    listed[static_cast<std::size_t>(k)] = true;
    }
    std::vector<std::string> unlisted;
    std::error_code error;
    // Only unlisted names that exist as regular files are returned, so gaps in the numbering are
    // not reported.
    for (std::int32_t k = 1; k <= count; ++k)
        if (!listed[static_cast<std::size_t>(k)] &&
            std::filesystem::is_regular_file(ResolveIn(folder, nameOf(k)), error))
            unlisted.push_back(nameOf(k));
    return unlisted;
}

}  // namespace vellamy

/*
 * Joins partial summaries, files that each hold the per-network sums of networks A..B, into the
 * summary file. PartialSummariesIn lists such files in a folder, sorted by their range; RunTask
 * reads the given or listed files, sorts them by first network, checks that they come from one
 * batch (same network count and runs, and the same seed and settings where both record them) and
 * that their ranges cover networks 1..NetCount exactly once, then writes each network's averages
 * in order and a closing summary block.
 */
#include "tasks/GatherTask.h"

#include <algorithm>
#include <chrono>
#include <tuple>

#include "infect/DistanceFiles.h"
#include "infect/PartialSummary.h"
#include "io/Errors.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// The name is kept for the error messages.
struct Part {
    std::string Name;
    PartialSummary Summary;
};

// For example (3, 3) gives "network 3" and (3, 7) gives "networks 3-7".
std::string Range(std::int64_t first, std::int64_t last) {
    return first == last ? "network " + std::to_string(first)
                         : "networks " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

std::vector<std::string> PartialSummariesIn(const std::filesystem::path& folder) {
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> found;
    std::error_code error;
    // An empty folder means the current one; a folder that cannot be read yields an empty list
    // rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        std::int64_t first = 0, last = 0;
        // Only regular files whose names parse as a range are kept.
        if (entry.is_regular_file(error) && ParsePartialSummaryName(name, first, last))
            found.emplace_back(first, last, name);
    }
    // Tuples sort by first network, then last, then name.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& [first, last, name] : found) names.push_back(name);
    return names;
}

void RunTask(const GatherInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    progress.Set(0);
    // Files given by name replace the folder scan.
    const std::vector<std::string> names = inputs.Files.empty() ? PartialSummariesIn(inputs.Folder) : inputs.Files;
    if (names.empty())
        throw VellamyError("No partial summary (pwmeta.A-B.txt) to gather in the folder", inputs.Folder.string());
    std::vector<Part> parts;
    for (const std::string& name : names) {
        progress.CheckStop();
        parts.push_back({name, ReadPartialSummary(ResolveIn(inputs.Folder, name), name)});
    }
    // The stable sort keeps the given order among parts with the same first network, which decides
    // which pair an overlap names.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        return a.Summary.First < b.Summary.First;
    });

    // The first part stands for the batch; each other part is compared with it.
    const PartialSummary& batch = parts.front().Summary;
    for (const Part& part : parts)
        if (part.Summary.NetCount != batch.NetCount || part.Summary.Runs != batch.Runs)
            throw VellamyError(parts.front().Name + " and " + part.Name +
                                   " come from different batches: " + std::to_string(batch.NetCount) +
                                   " networks of " + std::to_string(batch.Runs) + " runs, and " +
                                   std::to_string(part.Summary.NetCount) + " networks of " +
                                   std::to_string(part.Summary.Runs) + " runs",
                               part.Name);
    for (const Part& part : parts) {
        const PartialSummary& s = part.Summary;
        // Seeds are compared only when both parts record one; settings likewise only when both are
        // non-empty.
        if (s.Seed && batch.Seed && *s.Seed != *batch.Seed)
            throw VellamyError(parts.front().Name + " and " + part.Name + " come from runs of different seeds (" +
                                   std::to_string(*batch.Seed) + " and " + std::to_string(*s.Seed) + ")",
                               part.Name);
        if (!s.Settings.empty() && !batch.Settings.empty() && s.Settings != batch.Settings)
            throw VellamyError(parts.front().Name + " and " + part.Name +
                                   " come from runs of different settings (parameter files or stem)",
                               part.Name);
    }
    // next is the first network not yet covered; for parts 1-10 and 8-20 the second reports an
    // overlap of "networks 8-10", and for parts 1-10 and 13-20 a gap of "networks 11-12".
    std::int64_t next = 1;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const PartialSummary& s = parts[p].Summary;
        if (s.First < next)
            throw VellamyError(parts[p - 1].Name + " and " + parts[p].Name + " both hold " +
                                   Range(s.First, std::min(next - 1, s.Last)),
                               parts[p].Name);
        if (s.First > next)
            throw VellamyError("No partial summary holds " + Range(next, s.First - 1) + " of " +
                                   std::to_string(batch.NetCount) + ": missing " +
                                   (p == 0 ? "before " + parts[p].Name
                                           : "between " + parts[p - 1].Name + " and " + parts[p].Name),
                               parts[p].Name);
        next = s.Last + 1;
    }
    // With NetCount 25 and the last part ending at 20, "networks 21-25" are reported missing.
    if (next <= batch.NetCount)
        throw VellamyError("No partial summary holds " + Range(next, batch.NetCount) + " of " +
                               std::to_string(batch.NetCount) + ": missing after " + parts.back().Name,
                           parts.back().Name);

    std::vector<NetworkAverages> averages;
    TextWriter summary(ResolveIn(inputs.Folder, kSummaryFileName), kSummaryFileName);
    for (const Part& part : parts)
        for (const NetworkSums& sums : part.Summary.Sums) {
            // Every part's sums are divided over the batch's run count, and the lines follow part
            // order, which is network order after the checks.
            averages.push_back(AveragesOf(sums, batch.Runs));
            WriteNetworkLine(summary, averages.back());
        }
    // The block covers all networks' averages, after every network line.
    WriteSummaryBlock(summary, averages);
    summary.Close();
    // The file is recorded only after it has closed.
    result.Wrote(FileKind::Summary, kSummaryFileName);
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

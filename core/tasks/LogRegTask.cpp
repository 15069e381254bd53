/*
 * Prepares one "SLogReg" file per network of a batch and, before writing, tells how many bytes the
 * batch will take. NetworkCount settles which networks count, and ChosenUnits narrows them to the
 * chosen range. PlannedLogRegBytes and AskBefore read every network to add up the planned sizes,
 * so the window can ask the user before any file is written. RunTask then runs in two phases on
 * the workers. It first loads each network again and checks that the net growth fits the free disk
 * space, then writes the files, listing each one in the result as it is finished.
 */
#include "tasks/LogRegTask.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "io/Errors.h"
#include "io/WorkingFolder.h"
#include "io/Errors.h"
#include "logreg/LogRegFile.h"
#include "logreg/LogRegSize.h"
#include "net/TStaticSocioNet.h"
#include "progress/Progress.h"
#include "sim/SimulationFiles.h"
#include "sim/TSSimNet.h"
#include "tasks/OneRunFiles.h"
#include "tasks/WrittenFiles.h"

namespace vellamy {
namespace {
// Of the task's progress: reading every input once before any file is written.
constexpr double kCheckShare = 0.05;

LogRegStops StopsOf(const LogRegInputs& inputs) {
    LogRegStops stops;
    stops.Star = inputs.StarStop;
    stops.Path = inputs.PathStop;
    stops.Poly = inputs.PolyStop;
    stops.NestedStar = inputs.NestedStarStop;
    return stops;
}

// For unit k the network and LogReg names follow k, while the attribute file is the same for every
// unit. Each name is kept beside its path resolved against inputs.Folder, so that messages can
// show the bare name.
LogRegFiles FilesOf(const LogRegInputs& inputs, std::int64_t k) {
    LogRegFiles files;
    files.NetName = NetworkFileName(k);
    files.NetPath = ResolveIn(inputs.Folder, files.NetName);
    files.AttName = inputs.AttFile;
    files.AttPath = ResolveIn(inputs.Folder, inputs.AttFile);
    files.LogRegName = LogRegFileName(k);
    files.LogRegPath = ResolveIn(inputs.Folder, files.LogRegName);
    return files;
}

// The size of the earlier file a LogReg file replaces, 0 when there is none.
std::uint64_t ReplacedSize(const LogRegFiles& files) {
    // The error_code overload reports a missing LogReg file through `error` instead of throwing,
    // so a first run counts as replacing nothing.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(files.LogRegPath, error);
    return error ? 0 : size;
}

}  // namespace

std::string FormatBytes(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
    // Below 1000 the count is exact, e.g. 999 gives "999 bytes"; from there on the value is
    // divided down in steps of 1000.
    if (bytes < 1000) return std::to_string(bytes) + " bytes";
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // The loop stops at the last unit, so the index never runs past kUnits; for example
    // 1,900,000,000 is divided twice, giving 1.9 at unit 2, "GB".
    while (value >= 1000 && unit + 1 < std::size(kUnits)) {
        value /= 1000;
        ++unit;
    }
    char text[32];
    // Values under 10 keep one decimal ("1.9 GB") and larger ones none ("25 MB" for 25,400,000).
    std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, kUnits[unit]);
    return text;
}

// The networks of the batch: the count given, else the network files of one run from 1 on.
std::int32_t NetworkCount(const LogRegInputs& inputs, std::vector<std::string>* warnings = nullptr) {
    // A given count is taken as it stands; the run log only adds a warning when files 1..Count
    // were not all written by one run.
    if (inputs.Count) {
        if (warnings)
            if (auto mixed = MixedRuns(inputs.Folder, [](std::int64_t k) { return NetworkFileName(k); }, *inputs.Count))
                warnings->push_back(std::move(*mixed));
        return *inputs.Count;
    }
    // With no count, the batch is the leading files that one logged run wrote, and any left out
    // are explained in the warnings.
    OneRunFiles files = FilesOfOneRun(inputs.Folder, [](std::int64_t k) { return NetworkFileName(k); });
    if (warnings) warnings->insert(warnings->end(), files.Warnings.begin(), files.Warnings.end());
    return files.Count;
}

std::optional<std::uint64_t> PlannedLogRegBytes(const LogRegInputs& inputs, Progress& progress) {
    const std::int32_t count = NetworkCount(inputs);
    // With no networks and no explicit units, the plan is 0 bytes, which AskBefore treats as
    // nothing to ask.
    if (count <= 0 && !inputs.Units) return 0;
    try {
        const UnitRange units = ChosenUnits(inputs.Units, count);
        const LogRegStops stops = StopsOf(inputs);
        std::atomic<std::uint64_t> bytes{0};
        // CheckJobs has not run on this path, so a worker count of 0 or less is raised to 1 here.
        // Each worker adds its own file's size to the atomic total.
        RunUnits(units, std::max(inputs.Jobs, 1), progress, [&](std::int64_t k, std::int32_t, Progress& share) {
            share.CheckStop();
            TStaticSocioNet net;
            LoadLogRegInputs(FilesOf(inputs, k), stops, net);
            bytes += LogRegFileSize(net, stops);
        });
        return bytes.load();
    } catch (const VellamyError&) {
        return std::nullopt;  // the task itself says what is wrong with its inputs
    }
}

std::optional<TaskQuestion> AskBefore(const LogRegInputs& inputs) {
    Progress progress;
    const std::optional<std::uint64_t> bytes = PlannedLogRegBytes(inputs, progress);
    // An unknown size (an unreadable input) or a zero size gives no question, and RunTask then
    // reports the problem or writes nothing.
    if (!bytes || *bytes == 0) return std::nullopt;
    // The file count follows the explicit units when they are given, else the network count, e.g.
    // "The 200 LogReg files will take 1.9 GB (1900000000 bytes)".
    const std::int64_t files = inputs.Units ? inputs.Units->Count() : NetworkCount(inputs);
    TaskQuestion question;
    question.Facts.push_back("The " + std::to_string(files) + " LogReg file" + (files == 1 ? "" : "s") +
                             " will take " + FormatBytes(*bytes) + " (" + std::to_string(*bytes) + " bytes)");
    // Below the threshold the question carries only the fact line, with no question text, so the
    // size is shown but nothing is asked.
    if (*bytes > kAskAboveLogRegBytes) question.Question = "Write them?";
    return question;
}

void RunTask(const LogRegInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    CheckJobs(inputs.Jobs, "The number of workers");
    const std::int32_t count = NetworkCount(inputs, &result.Warnings);
    // An empty folder with no count is an error that names the first expected network file; an
    // explicit count of 0 or less just records the time and writes nothing.
    if (count <= 0 && !inputs.Units) {
        if (!inputs.Count) throw InputError("There is no network file to write a LogReg file for", NetworkFileName(1));
        result.Seconds = SecondsSince(start);
        return;
    }
    const UnitRange units = ChosenUnits(inputs.Units, count);
    const LogRegStops stops = StopsOf(inputs);
    auto filesOf = [&](std::int64_t k) { return FilesOf(inputs, k); };
    {
        // The whole batch must fit on the disk, by the figure said before it started.
        std::atomic<std::uint64_t> needed{0};
        // This first phase takes kCheckShare of the progress bar and loads every network before
        // any file is written, so a bad input stops the batch with nothing written.
        ProgressShare checking(progress, kCheckShare);
        RunUnits(units, inputs.Jobs, checking, [&](std::int64_t k, std::int32_t, Progress& share) {
            share.CheckStop();
            TStaticSocioNet net;
            const LogRegFiles files = filesOf(k);
            LoadLogRegInputs(files, stops, net);
            const std::uint64_t size = LogRegFileSize(net, stops), replaced = ReplacedSize(files);
            // Only growth counts: a 300 MB file replacing a 100 MB one needs 200 MB, while a file
            // smaller than the one it replaces needs nothing and frees nothing.
            needed += size > replaced ? size - replaced : 0;
        });
        std::error_code error;
        // An empty folder means the working directory. If the free space cannot be queried, the
        // space check is skipped rather than failing the batch.
        const auto space = std::filesystem::space(inputs.Folder.empty() ? "." : inputs.Folder, error);
        const std::string first = LogRegFileName(units.First);
        // The message names the batch, e.g. the first and last file name for several units or a
        // single name for one.
        const std::string names = units.Count() == 1 ? first : first + " to " + LogRegFileName(units.Last);
        if (!error) CheckLogRegSpace(names, needed.load(), 0, space.available);
    }
    WrittenFiles written;
    written.Listing(result, [&] {
        // The writing phase gets the rest of the progress bar. Each worker writes its file and
        // then records it in `written`, which Listing ties to the result.
        ProgressShare writing(progress, 1 - kCheckShare);
        RunUnits(units, inputs.Jobs, writing, [&](std::int64_t k, std::int32_t, Progress& share) {
            share.CheckStop();
            const LogRegFiles files = filesOf(k);
            WriteLogRegFile(files, stops, share);
            written.Add(k, FileKind::LogReg, files.LogRegName);
        });
    });
    // The bar is set to full explicitly, in case the two shares do not add up to exactly 1.
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

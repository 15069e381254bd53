#pragma once
// Which numbered files of a batch a task takes when no count is given: those of one run. A
// shorter run leaves the files of a longer one after its own ("SNet51.txt" ... "SNet200.txt"
// beside a new "SNet1.txt" ... "SNet50.txt"), and taking them all would mix two models. The run
// log says which run wrote each file: the files taken are name(1), name(2), ... as long as the
// last run that wrote each is the run that wrote name(1), or a run of the same task, seed and
// options for other units (the parts of one cluster batch). Files are never removed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vellamy {

struct OneRunFiles {
    std::int32_t Count = 0;
    // The files present after them that were left out, or, without a run that lists name(1),
    // that every present file was taken whoever wrote it.
    std::vector<std::string> Warnings;
};

OneRunFiles FilesOfOneRun(const std::filesystem::path& folder, const std::function<std::string(std::int64_t)>& nameOf);

// For a count given (an option, a parameter file's): a warning when name(1) ... name(count) are
// not all of one run.
std::optional<std::string> MixedRuns(const std::filesystem::path& folder,
                                     const std::function<std::string(std::int64_t)>& nameOf, std::int32_t count);

// The files name(1) ... name(count) present that no run of `task` in the run log lists (every
// one present, without a run log): files a run of that task would replace that are not its own,
// such as an observed network copied there.
std::vector<std::string> FilesNoRunWrote(const std::filesystem::path& folder,
                                         const std::function<std::string(std::int64_t)>& nameOf, std::int32_t count,
                                         const std::string& task);

}  // namespace vellamy

#pragma once
#include <filesystem>
#include <string>

namespace vellamy {

// A file name as typed in the window or on the command line, resolved against the working
// folder (an absolute name stays as it is).
inline std::string ResolveIn(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty()) return {};
    std::filesystem::path path(name);
    return (path.is_absolute() || folder.empty() ? path : folder / path).string();
}

// Name of file k of a batch: stem + k + ".txt".
inline std::string BatchFileName(const std::string& stem, long long k) { return stem + std::to_string(k) + ".txt"; }

}  // namespace vellamy

#pragma once
// What survives a power cut. A kill needs no sync (every file is whole or absent, every line
// file a run of whole lines, whatever the moment); a power cut can also lose what the system
// has not yet written out. A task therefore syncs its files once, together, at its end, and
// then the folders that hold them (their new names): never one sync per file while it writes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vellamy {

// Syncs each named file (resolved against `folder`) and then each folder holding one; a
// warning's text when one could not be synced, else nothing.
std::optional<std::string> SyncFiles(const std::filesystem::path& folder, const std::vector<std::string>& names);

}  // namespace vellamy

#pragma once
// The "Count stats in" task, as the window and `vellamy count` start it: the statistics of one
// network file, as a line of "SStats.evn".
#include <filesystem>
#include <string>

namespace vellamy {

class Progress;

struct CountStatsInputs {
    std::filesystem::path Folder;  // the file name is resolved against it
    std::string FileName = "SCountNet.evn";
    std::string StarStopText = "0", PathStopText = "0", PolyStopText = "0";  // as typed
};

// Reads the network file, counts ties, stars, paths and polys up to the stop sizes and returns
// the statistics line without its CR LF. A stop size that is not an integer is a FieldError; a
// stop size above the network's node count, or a fault of the file, an error naming the file.
std::string RunCountStats(const CountStatsInputs& inputs, Progress& progress);

}  // namespace vellamy

#pragma once
// `vellamy export`: a network file, or the network of a CNet file at a time, in the format of
// another network tool (see formats/NetworkExport.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "formats/NetworkExport.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct ExportInputs {
    std::filesystem::path Folder{};  // every file name is resolved against it
    std::string File{};              // a network file, or with At a CNet file
    ExportFormat Format = ExportFormat::GraphML;
    std::string Out{};                   // empty: File's stem (and "-at" + time) + ".graphml", ".net" or ".edges"
    std::optional<double> At = std::nullopt;     // the time of a CNet file's network
    std::optional<std::string> AttFile = std::nullopt;  // its values become node data
    std::int32_t Nodes = 0;              // node count of a CNet file; 0: its largest node
};

// The name Out takes when it is empty.
std::string DefaultExportName(const ExportInputs& inputs);

// Writes Out and, with attributes, the Pajek partitions Out's stem + "-att" + a + ".clu" or the
// edge list's node table Out's stem + "-nodes.txt".
void RunTask(const ExportInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunExport(const ExportInputs& inputs, Progress& progress) {
    TaskResult result;
    RunTask(inputs, 0, progress, result);
    return result;
}

}  // namespace vellamy

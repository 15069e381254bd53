#pragma once
// `vellamy import`: a network from another tool (see formats/NetworkImport.h) as a network file,
// with its attribute file and, when its nodes were renumbered, the table of their labels.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "formats/NetworkImport.h"
#include "tasks/RunLog.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct ImportInputs {
    std::filesystem::path Folder{};  // every file name is resolved against it
    std::string File{};
    ImportFormat Format = ImportFormat::EdgeList;
    std::string Out{};  // empty: File's stem + ".txt"
    // The edge list's node table; empty: File's stem + "-nodes.txt" when that file exists.
    std::string NodeTable{};
};

// The name Out takes when it is empty.
std::string DefaultImportName(const ImportInputs& inputs);

// Writes Out; with attributes that are all 0 and 1, Out's stem + "-att.txt" (an attribute file,
// label "Attrs:"); with renumbered nodes, Out's stem + "-nodes.txt" ("node label", a line a
// node). The Pajek partitions are the files File's stem + "-" + name + ".clu" beside File (the
// export's "-att1.clu" ...). No output may be one of the inputs.
// It draws nothing: the seed is not used.
void RunTask(const ImportInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunImport(const ImportInputs& inputs, Progress& progress) {
    TaskResult result;
    RunTask(inputs, 0, progress, result);
    return result;
}

}  // namespace vellamy

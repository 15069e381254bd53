/*
 * Lists the names of the result's files in the order they were written, either all of them or only
 * those of one kind; no match gives an empty list.
 */
#include "tasks/TaskResult.h"

namespace vellamy {

std::vector<std::string> TaskResult::FileNames() const {
    std::vector<std::string> names;
    for (const OutputFile& file : Files) names.push_back(file.Name);
    return names;
}

std::vector<std::string> TaskResult::FileNames(FileKind kind) const {
    std::vector<std::string> names;
    for (const OutputFile& file : Files)
        if (file.Kind == kind) names.push_back(file.Name);
    return names;
}

}  // namespace vellamy

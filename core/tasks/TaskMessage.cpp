/*
 * Builds the line a front end shows when a task ends. DescribeFiles walks the files in written
 * order and merges those sharing a kind and a numbered stem into one counted group. The done and
 * stopped messages put the task's name, and for done the seconds, before that list. WithWarnings
 * adds the warning count last.
 */
#include "tasks/TaskMessage.h"

#include <cctype>
#include <utility>

#include "io/NumberFormat.h"

namespace vellamy {
namespace {

// The stem of stem + k + ".txt", or empty for any other name.
std::string BatchStem(const std::string& name) {
    const std::string suffix = ".txt";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    std::size_t end = name.size() - suffix.size(), begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
    // Rejects a name with no digits before ".txt", one that is all digits, or one whose number
    // starts with 0: "SNet12.txt" gives "SNet", while "SNet07.txt" and "12.txt" give empty.
    if (begin == end || begin == 0 || name[begin] == '0') return {};
    return name.substr(0, begin);
}

}  // namespace

std::string DescribeFiles(const std::vector<OutputFile>& files) {
    // Each group keeps the place of its first file.
    struct Group {
        FileKind Kind;
        std::string Stem;
        std::vector<std::string> Names;
    };
    std::vector<Group> groups;
    for (const OutputFile& file : files) {
        const std::string stem = BatchStem(file.Name);
        auto group = groups.end();
        // An empty stem skips the search, so each non-batch file gets a group of its own, even
        // when its name repeats.
        if (!stem.empty())
            for (auto g = groups.begin(); g != groups.end(); ++g)
                if (g->Kind == file.Kind && g->Stem == stem) group = g;
        if (group == groups.end()) {
            groups.push_back({file.Kind, stem, {}});
            group = groups.end() - 1;
        }
        group->Names.push_back(file.Name);
    }
    std::string text;
    for (const Group& group : groups) {
        if (!text.empty()) text += ", ";
        // A group holding one file shows that file's name, so a batch that wrote only "SNet1.txt"
        // reads as "SNet1.txt" rather than a count.
        if (group.Names.size() == 1) {
            text += group.Names.front();
        } else {
            text += std::to_string(group.Names.size()) + " " +
                    (group.Kind == FileKind::LogReg ? std::string("LogReg") : group.Stem) + " files";
        }
    }
    return text;
}

std::string TaskDoneMessage(const std::string& task, double seconds, const std::vector<OutputFile>& files,
                            char decimalSeparator) {
    std::string text = task + " done in " + FormatGeneral4(seconds, decimalSeparator) + " seconds";
    if (!files.empty()) text += ": " + DescribeFiles(files);
    return text;
}

std::string WarningCount(std::size_t warnings) {
    return std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
}

namespace {
std::string WithWarnings(std::string text, const TaskResult& result) {
    if (!result.Warnings.empty()) text += "; " + WarningCount(result.Warnings.size());
    return text;
}
}  // namespace

std::string TaskDoneMessage(const std::string& task, const TaskResult& result, char decimalSeparator) {
    return WithWarnings(TaskDoneMessage(task, result.Seconds, result.Files, decimalSeparator), result);
}

std::string TaskStoppedMessage(const std::string& task, const TaskResult& result) {
    std::string text = task + " stopped";
    if (!result.Files.empty()) text += ": " + DescribeFiles(result.Files) + " written";
    return WithWarnings(text, result);
}

}  // namespace vellamy

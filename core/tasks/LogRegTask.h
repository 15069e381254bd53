#pragma once
// The "Prepare LogReg files" task, as the window and `vellamy logreg` start it.
#include <filesystem>
#include <string>

namespace vellamy {

class Progress;

struct LogRegInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    // Texts of the window's fields, converted like integer fields.
    std::string Count = "200";
    std::string AttFile = "iduy2-attnull.txt";
    std::string StarStop = "0", PathStop = "0", PolyStop = "0", NestedStarStop = "0";
};

// Writes "SLogReg" + k + ".txt" for "SNet" + k + ".txt", k = 1..count; progress per network.
void RunLogReg(const LogRegInputs& inputs, Progress& progress);

}  // namespace vellamy

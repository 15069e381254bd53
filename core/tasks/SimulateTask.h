#pragma once
// The "Simulate" task of the simulation group, as the window and `vellamy simulate` start it.
#include <filesystem>
#include <string>

namespace vellamy {

class Progress;

struct SimulateInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string ParamFile = "SParams.evn";
    std::string AttFile = "iduy2-attnull.txt";
    bool DoubleToggle = false;
    bool SaveNets = true;
    // Texts of the stop-size fields, converted like integer fields.
    std::string StarStop = "0", PathStop = "0", PolyStop = "0";
};

// Runs the simulation; returns the elapsed wall-clock seconds (the caller formats
// "Done in ... seconds"). A bad stop size is refused before any file is opened.
double RunSimulate(const SimulateInputs& inputs, Progress& progress);

}  // namespace vellamy

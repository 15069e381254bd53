#pragma once
// What each task button reads from the window, taken once at the click. The worker only ever
// sees these copies, so an edit cannot change a run halfway and no widget is touched off the
// GUI thread. Integer fields are already converted: a bad one is refused before a task starts.
#include <cstdint>
#include <filesystem>
#include <string>

namespace vellamy {

struct SimulateFields {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string ParamFile;         // SParamFileBox
    std::string AttFile;           // SAttFileBox
    bool DoubleToggle = false;     // ToggleType item 1
    bool SaveNets = true;          // Results item 1
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0;
    std::int32_t Jobs = 1;         // WorkersEdit, for the chains
};

struct LogRegFields {
    std::filesystem::path Folder;
    std::int32_t NetCount = 0;  // SNetCountBox: files "SNet" + k + ".txt", k = 1..NetCount
    std::string AttFile;        // LogRegAttFileBox
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0, NestedStarStop = 0;
    std::int32_t Jobs = 1;      // WorkersEdit
};

// The "Fit" button: the LogReg group's networks and stop sizes, fitted from the networks, and
// the simulation's parameter file to set the means beside.
struct FitFields {
    std::filesystem::path Folder;
    std::int32_t NetCount = 0;  // SNetCountBox: "SNet" + k + ".txt", k = 1..NetCount
    std::string AttFile;        // LogRegAttFileBox
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0;
    std::string ParamFile;      // SParamFileBox
    std::string ParamAttFile;   // SAttFileBox, which the parameter file's attribute rows name
    bool DoubleToggle = false;  // ToggleType item 1: line 6 holds no edge parameter
    std::int32_t Jobs = 1;      // WorkersEdit
};

struct CNetFields {
    std::filesystem::path Folder;
    std::string ParamFile;     // CParamFileBox
    std::string AttFile;       // CAttFileBox (empty: no attributes)
    bool ConsecNets = true;    // RadioGroup1 item 1: run k starts from stem + k + ".txt"
    std::string SingleFile;    // CNetFileBox1
    std::string Stem;          // CNetFileBox2
    std::int32_t Jobs = 1;     // WorkersEdit
};

struct InfectFields {
    std::filesystem::path Folder;
    std::string Stem;        // InfectFileBox: network files stem + k + ".txt"
    std::string ParamFile;   // IParamFileBox
    bool Mega = false;       // format item 1: the layout of the sequence files
    std::int32_t Jobs = 1;   // WorkersEdit
};

struct CountFields {
    std::filesystem::path Folder;
    std::string File;  // CountStatFileBox
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0;
};

}  // namespace vellamy

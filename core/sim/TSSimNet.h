#pragma once
// One simulation run: its settings, read from the parameter and attribute files, and the
// window's choices (toggle type, save choice, stop sizes).
#include <cstdint>
#include <string>

#include "net/ModelTerms.h"

namespace vellamy {

class TSSimNet {
public:
    // Settings from the parameter file; the model part is copied into every network.
    std::int32_t NodeCount = 0;
    std::int32_t BurnInSteps = 0;
    std::int32_t SampleSteps = 0;
    std::int32_t SampleCount = 0;
    // Line 6 in double-toggle mode (read as an integer; no edge parameter then).
    std::int32_t StartTieCount = 0;
    TModelTerms Model;

    // The window's choices.
    bool DoubleToggle = false;
    bool SaveNets = true;
    std::int32_t StarStop = 0;
    std::int32_t PathStop = 0;
    std::int32_t PolyStop = 0;

    // Files: full paths to open, and the names as the user typed them (shown in errors).
    std::string ParamFilePath, ParamFileName;
    std::string AttFilePath, AttFileName;

    // Reads the parameter file and, when it names attributes, the attribute file.
    // Refuses settings outside the model's limits before any network is made.
    void ReadSimParams();
};

}  // namespace vellamy

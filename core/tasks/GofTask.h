#pragma once
// `vellamy gof`: the goodness of fit of a network's maximum-likelihood estimate from "SFit.txt"
// (gof/GoodnessOfFit.h), into "SGof.txt" (gof/GofFile.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gof/GoodnessOfFit.h"
#include "tasks/RunLog.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

inline constexpr const char* kDefaultAttFile = "iduy2-attnull.txt";

struct GofInputs {
    std::filesystem::path Folder;
    // The observed network and its attribute file; empty: those the fit file records for the
    // network (in a file that records none, "SNet" + Network + ".txt" and kDefaultAttFile).
    std::string Net;
    std::int32_t Network = 1;  // its line in the fit file
    std::string FitFile = "SFit.txt";
    std::string AttFile;  // the terms are the fit file's
    std::int32_t Networks = 100;                  // simulated
    std::int32_t Jobs = 1;
};

GofResult CheckGoodnessOfFit(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
void RunTask(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);

}  // namespace vellamy

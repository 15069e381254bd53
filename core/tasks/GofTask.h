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

struct GofInputs {
    std::filesystem::path Folder;
    std::string Net;           // the observed network; empty: "SNet" + Network + ".txt"
    std::int32_t Network = 1;  // its line in the fit file
    std::string FitFile = "SFit.txt";
    std::string AttFile = "iduy2-attnull.txt";  // the fit's attribute file; the terms are the fit file's
    std::int32_t Networks = 100;                  // simulated
    std::int32_t Jobs = 1;
};

GofResult CheckGoodnessOfFit(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
void RunTask(const GofInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);

}  // namespace vellamy

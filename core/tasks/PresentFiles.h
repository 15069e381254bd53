#pragma once
// How many of a batch's numbered files are present: name(1), name(2), ... up to the first
// missing one. What a batch task takes when no count is given.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "io/WorkingFolder.h"

namespace vellamy {

template <class NameOf>
std::int32_t PresentFiles(const std::filesystem::path& folder, NameOf&& nameOf) {
    std::int32_t count = 0;
    std::error_code error;
    while (count < std::numeric_limits<std::int32_t>::max() &&
           std::filesystem::is_regular_file(ResolveIn(folder, nameOf(count + 1)), error))
        ++count;
    return count;
}

}  // namespace vellamy

#pragma once
// The simulation's output names, as the LogReg, fit and CNet tasks also read them.
#include <cstdint>
#include <string>

namespace vellamy {

inline constexpr const char* kStatsFileName = "SStats.evn";
inline constexpr const char* kNetworkFileStem = "SNet";
// kNetworkFileStem + k + ".txt": sample k's network.
inline std::string NetworkFileName(std::int64_t k) { return kNetworkFileStem + std::to_string(k) + ".txt"; }

}  // namespace vellamy
